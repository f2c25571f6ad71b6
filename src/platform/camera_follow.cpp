#include "platform/camera_follow.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"

namespace platform {

camera_follow* camera_follow::of_main_camera(const engine& e) {
  camera* c = e.main_camera();
  if (!c) return nullptr;
  for (const auto& k : c->owner().components())
    if (auto* f = dynamic_cast<camera_follow*>(k.get()); f && !k->removed()) return f;
  return nullptr;
}

}  // namespace platform
