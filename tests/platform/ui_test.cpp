/*
 * Plays mouse and touch input into the UI one frame at a time and checks how buttons, sliders,
 * dropdowns and joysticks answer. Each test places widgets under the shared canvas, then uses
 * press, release or touch, which write the input state and run the frame that consumes it. Pointer
 * positions are absolute with y growing upwards, so a widget's offset has to be added to (960,
 * 540) to aim at it.
 */
#include <gtest/gtest.h>

#include "engine_fixture.hpp"
#include "platform/rect_transform.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_dropdown.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_joystick.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_system.hpp"

using namespace platform;

namespace {

// Widgets placed by centre offset from the canvas middle (960, 540) and size.
class ui_test : public engine_fixture {
 protected:
  // Initialised after the engine_fixture base, so world already exists when make_canvas() runs.
  game_object& canvas = make_canvas();
  game_object& make_canvas() {
    auto& c = world.create_object("Canvas");
    c.add_component<ui_canvas>();
    return c;
  }
  game_object& widget(const char* name, vec2 centre, vec2 size) {
    auto& o = world.create_object(name, &canvas);
    o.add_component<rect_transform>().set_center_size(centre, size);
    return o;
  }
  // The button stays held until release(), so frames run in between count as a drag.
  void press(vec2 p) {
    input_state& in = world.input();
    in.mouse_position = p;
    in.mouse_down[0] = in.mouse_held[0] = true;
    frames(1);
  }
  void release(vec2 p) {
    input_state& in = world.input();
    in.mouse_position = p;
    in.mouse_held[0] = false;
    in.mouse_up[0] = true;
    frames(1);
  }
  void touch(int id, vec2 p, touch_point::phase_t phase) {
    world.input().touches.push_back({id, p, phase});
    frames(1);
  }
};

}  // namespace

TEST_F(ui_test, a_click_reaches_the_topmost_widget_and_only_when_released_over_it) {
  auto& b = widget("button", {0, 0}, {200, 100});
  int clicks = 0;
  b.add_component<ui_button>().add_listener([&] { ++clicks; });
  press({960, 540});
  EXPECT_TRUE(b.get_component<ui_button>()->pressed);
  release({960, 540});
  EXPECT_EQ(clicks, 1);
  press({960, 540});
  release({1500, 900});  // dragged off: no click
  EXPECT_EQ(clicks, 1);
  auto& cover = widget("cover", {50, 0}, {200, 100});  // drawn later, so on top
  cover.add_component<ui_image>();
  EXPECT_EQ(world.ui().hit_test({1000, 540}), &cover);
  EXPECT_EQ(world.ui().hit_test({870, 540}), &b) << "the uncovered part still takes presses";
  // The button spans x 860 to 1060 and the cover 910 to 1110. At 1000 they overlap and the cover
  // takes the click, so the count stays at 1.
  press({1000, 540});
  release({1000, 540});
  EXPECT_EQ(clicks, 1);
  b.get_component<ui_button>()->interactable = false;
  EXPECT_FALSE(world.ui().simulate_click(b));
  cover.set_active(false);
  b.get_component<ui_button>()->interactable = true;
  EXPECT_TRUE(world.ui().simulate_click(b));
  EXPECT_EQ(clicks, 2);
}

TEST_F(ui_test, slider_follows_the_pointer_and_dropdown_opens_then_picks) {
  auto& s = widget("slider", {0, 200}, {400, 40});
  auto& slider = s.add_component<ui_slider>();
  slider.min_value = 0;
  slider.max_value = 10;
  float heard = -1;
  slider.on_value_changed([&](float v) { heard = v; });
  // The track runs from 960 - 200 = 760 to 1160, so x = 860 is 100 / 400 of the way, and a quarter
  // of the range 0 to 10 is 2.5.
  press({760 + 100, 740});  // a quarter along the track
  EXPECT_NEAR(slider.value(), 2.5f, 1e-4);
  world.input().mouse_position = {760 + 400, 740};
  frames(1);  // dragged to the end
  EXPECT_NEAR(slider.value(), 10, 1e-4);
  EXPECT_NEAR(heard, 10, 1e-4);
  release({1160, 740});

  // Centre y is 540 - 100 = 440 and the height 60, so the lower edge is at 410. The middle of the
  // second row, index 1, is one and a half rows below that.
  auto& d = widget("dropdown", {0, -100}, {300, 60});
  auto& dd = d.add_component<ui_dropdown>();
  dd.options = {"中文", "English"};
  int picked = -1;
  dd.on_value_changed([&](int v) { picked = v; });
  press({960, 440});
  release({960, 440});
  EXPECT_TRUE(dd.expanded);
  // Rows hang below the box, option_height each: the second row.
  press({960, 410 - dd.option_height - dd.option_height / 2});
  release({960, 410 - dd.option_height - dd.option_height / 2});
  EXPECT_FALSE(dd.expanded);
  EXPECT_EQ(dd.value(), 1);
  EXPECT_EQ(picked, 1);
}

TEST_F(ui_test, joystick_direction_and_held_flag_follow_a_finger) {
  auto& j = widget("left_handle", {-600, -300}, {200, 200});
  auto& stick = j.add_component<ui_joystick>();
  // The canvas middle plus the widget's offset: 960 - 600 and 540 - 300. Half the width is 100, so
  // a finger 50 to the right gives 0.5, and one 300 up is cut to 1.
  vec2 centre{360, 240};
  touch(1, centre + vec2{50, 0}, touch_point::began);
  EXPECT_TRUE(stick.is_use_handel);
  EXPECT_NEAR(stick.direction.x, 0.5f, 1e-4);
  touch(1, centre + vec2{0, 300}, touch_point::moved);
  EXPECT_NEAR(stick.direction.y, 1, 1e-4) << "past the rim the direction stays unit length";
  EXPECT_NEAR(stick.direction.x, 0, 1e-4);
  // Finger 1 sends nothing in this frame, yet the stick stays held: only its own ended touch lets
  // go.
  touch(2, {1700, 900}, touch_point::began);  // a second finger elsewhere leaves it alone
  EXPECT_TRUE(stick.is_use_handel);
  touch(1, centre, touch_point::ended);
  EXPECT_FALSE(stick.is_use_handel);
  EXPECT_EQ(stick.direction, (vec2{0, 0}));
}
