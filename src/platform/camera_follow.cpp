/*
 * Looks the follow up afresh on each call, so a change of main camera needs no update here.
 */
#include "platform/camera_follow.hpp"

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"

namespace platform {

camera_follow* camera_follow::of_main_camera(const engine& e) {
  camera* c = e.main_camera();
  return c ? c->owner().get_component<camera_follow>() : nullptr;
}

}  // namespace platform
