#pragma once
#include "platform/component.hpp"
#include "platform/field_range.hpp"
#include "platform/math.hpp"

class b2Body;

namespace platform {

enum class body_type { static_body, kinematic, dynamic };
template <>
struct field_limits<body_type> {
  static constexpr field_range range{0, 2};
};

// A Box2D body on this object. Colliders on the object and on children without a body of their own
// become its fixtures.
class rigidbody2d : public component {
 public:
  body_type type = body_type::dynamic;
  bool fixed_rotation = true;  // 2D characters never spin from contacts
  float linear_damping = 0.0f;
  float mass = 1.0f;  // kg, spread over the fixtures
  bool bullet = false;

  const char* type_name() const override { return "rigidbody2d"; }
  void reflect(reflector& r) override;
  vec2 velocity() const;
  void set_velocity(vec2 v);
  vec2 position() const;
  b2Body* body() const { return body_; }
  void set_body_type(body_type t);
  // These change the live body too (a plain write waits for the body's next bring-up).
  void set_fixed_rotation(bool f);
  void set_linear_damping(float d);  // refuses a non-finite damping
  void set_bullet(bool b);
  void teleport_to_object();  // moves the body to the object's transform

 protected:
  void activated() override;
  void deactivated() override;
  void removing() override;

 private:
  friend class physics_world;
  friend class collider2d;
  void ensure_body();
  void bring_up();
  void bring_up_if_needed();
  b2Body* body_ = nullptr;
  vec2 pending_velocity_{};
};

}  // namespace platform
