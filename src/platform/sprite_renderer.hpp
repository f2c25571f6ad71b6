#pragma once
#include <string>

#include "platform/component.hpp"
#include "platform/field_range.hpp"
#include "platform/math.hpp"

namespace platform {

// cone: a flame tongue, narrow at the -x edge and wide at +x; stone: a rock, or a wall of blocks when
// it is more than three times as long as it is thick.
enum class sprite_shape { icon, circle, rect, ring, cone, stone };
template <>
struct field_limits<sprite_shape> {
  static constexpr field_range range{0, 5};
};

// What the renderer draws for an object: an atlas icon tinted with a dark outline, or a shape.
// Mirroring comes from a negative x scale, turning from the rotation.
class sprite_renderer : public component {
 public:
  std::string icon;  // atlas icon name (shape icon)
  sprite_shape shape = sprite_shape::icon;
  color tint{1, 1, 1, 1};
  color outline{0.08f, 0.08f, 0.1f, 1};
  vec2 size{1, 1};            // world units before the object's scale
  int sorting_order = 0;      // higher draws later (on top)
  bool flip_icon = false;     // icon art faces left; mirror it so it faces +x
  bool along_motion = false;  // drawn turned to its body's velocity and stretched that way (a bolt)
  double flash_until = -1;    // game time until which it is drawn nearly white (a hit); drawing only
  float grow_seconds = 0;     // > 0: grows from a third of its size to full and fades over this long once shown
  double shown_at = 0;        // game time it was last shown (set by the engine)
  const char* type_name() const override { return "sprite_renderer"; }
  void reflect(reflector& r) override;

 protected:
  void activated() override;
};

}  // namespace platform
