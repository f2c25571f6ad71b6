/*
 * Makes a 320 by 320 white disc at 15% opacity and puts the joystick on that same object,
 * returning the joystick for the caller to keep.
 */
#include "scenes/phone_stick.hpp"

#include "platform/ui_image.hpp"
#include "shell/widget_factory.hpp"

using namespace platform;

ui_joystick& phone_stick::build(engine& e, game_object& hud, const char* name, vec2 centre, int pad_side) {
  ui_image& pad = widget_factory::image(e, hud, name, centre, {320, 320}, {1, 1, 1, 0.15f});
  pad.shape = image_shape::circle;
  auto& j = pad.owner().add_component<ui_joystick>();
  j.pad_side = pad_side;
  return j;
}
