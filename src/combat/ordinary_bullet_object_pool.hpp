#pragma once
#include <cstddef>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_template.hpp"

class creature;
namespace platform {
class game_object;
}

// The pool of ordinary bullets: its stock is the hidden bullets parented to it. It makes 20 up
// front and one more whenever the stock is empty; it never destroys one.
class ordinary_bullet_object_pool : public platform::behaviour {
 public:
  static ordinary_bullet_object_pool* instance;  // the single pool of the battle
  const platform::object_template* ordinary_bullet_object_perfab =
      nullptr;  // the bullet (its object carries a launcher)

  const char* type_name() const override { return "ordinary_bullet_object_pool"; }
  void start() override;
  void on_destroy() override;
  void reflect(platform::reflector& r) override;

  // A shown bullet at p owned by gg, with gg's weapon's pierce and its timed return running; the
  // caller sets direction, team and rotation.
  static platform::game_object& use_object(platform::vec3 p, creature& gg);
  // Puts a bullet back into the stock (hidden, under the pool).
  static void return_object(platform::game_object& g);

  // Ours: bullets made so far (stock and in flight).
  size_t created() const { return created_; }

 private:
  platform::game_object& creat_bullet();
  size_t created_ = 0;
};
