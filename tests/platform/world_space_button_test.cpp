// World-space buttons: a pointer press whose world point lies on the button's collider runs its
// actions; a screen widget over the point takes the press instead, unless it is the named
// background that lets presses through to the world.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine_fixture.hpp"
#include "platform/camera.hpp"
#include "platform/collider2d.hpp"
#include "platform/focus_group.hpp"
#include "platform/log.hpp"
#include "platform/rect_transform.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_system.hpp"
#include "platform/world_space_button.hpp"

using namespace platform;

namespace {

class world_space_button_test : public engine_fixture {
 protected:
  camera& cam = make_camera();
  game_object& canvas = make_canvas();
  int presses = 0;

  camera& make_camera() {
    auto& o = world.create_object("Main Camera");
    o.set_local_position({2, -1, -10});  // off the origin: the mapping goes through the camera
    auto& c = o.add_component<camera>();
    c.orthographic_size = 5;
    world.set_main_camera(&c);
    return c;
  }
  game_object& make_canvas() {
    auto& c = world.create_object("Canvas");
    c.add_component<ui_canvas>();
    return c;
  }
  // A 2x1 button at `at` whose one action counts presses.
  world_space_button& make_button(vec3 at) {
    auto& o = world.create_object("world_button");
    o.set_local_position(at);
    o.add_component<box_collider2d>().size = {2, 1};
    auto& b = o.add_component<world_space_button>();
    b.onClick = {[this] { ++presses; }};
    return b;
  }
  game_object& cover(const std::string& name, vec2 centre, vec2 size) {
    auto& o = world.create_object(name, &canvas);
    o.add_component<rect_transform>().set_center_size(centre - vec2{canvas_width / 2, canvas_height / 2}, size);
    o.add_component<ui_image>().raycast_target = true;
    return o;
  }
  void press(vec2 p) {
    input_state& in = world.input();
    in.mouse_position = p;
    in.mouse_down[0] = in.mouse_held[0] = true;
    frames(1);
    in.mouse_held[0] = false;
    in.mouse_up[0] = true;
    frames(1);
  }
};

TEST_F(world_space_button_test, a_fresh_button_has_one_action_that_does_nothing) {
  world_space_button& b = world.create_object("plain").add_component<world_space_button>();
  ASSERT_EQ(b.onClick.size(), 1u);
  EXPECT_TRUE(b.press());
}

TEST_F(world_space_button_test, a_press_on_the_collider_runs_the_actions_unless_a_widget_is_over_it) {
  const vec3 at{5, 2, 0};
  world_space_button& b = make_button(at);
  const vec2 on = cam.world_to_screen(at);
  const vec2 edge = cam.world_to_screen({at.x + 0.9f, at.y + 0.4f, 0});
  const vec2 off = cam.world_to_screen({at.x + 1.2f, at.y, 0});
  EXPECT_NE(on.x, cam.world_to_screen({at.x - 2, at.y, 0}).x) << "the mapping depends on the world point";
  struct row {
    const char* what;
    vec2 point;
    const char* cover;  // a screen widget over the point, or none
    int presses;
  };
  const row rows[] = {
      {"the centre", on, nullptr, 1},
      {"inside the edge", edge, nullptr, 1},
      {"beside the collider", off, nullptr, 0},
      {"under a screen panel", on, "panel", 0},
      {"under the drag background", on, "额外点击检测", 1},
  };
  world.ui().world_press_through = "额外点击检测";
  for (const row& r : rows) {
    presses = 0;
    game_object* c = r.cover ? &cover(r.cover, r.point, {400, 300}) : nullptr;
    press(r.point);
    EXPECT_EQ(presses, r.presses) << r.what;
    if (c) world.destroy(*c);
    frames(1);
  }
  // Without the name set the background is a widget like any other.
  world.ui().world_press_through.clear();
  presses = 0;
  game_object& bg = cover("额外点击检测", on, {canvas_width, canvas_height});
  press(on);
  EXPECT_EQ(presses, 0);
  world.destroy(bg);
  frames(1);
  // A touch presses as the mouse does; a switched-off button takes nothing.
  world.input().touches.push_back({3, on, touch_point::began});
  frames(1);
  world.input().touches.push_back({3, on, touch_point::ended});
  frames(1);
  EXPECT_EQ(presses, 1) << "a touch";
  b.owner().set_active(false);
  press(on);
  EXPECT_EQ(presses, 1) << "inactive";
}

TEST_F(world_space_button_test, a_screen_button_over_the_point_is_clicked_instead) {
  const vec3 at{0, 0, 0};
  make_button(at);
  const vec2 on = cam.world_to_screen(at);
  auto& o = cover("screen_button", on, {200, 100});
  int clicks = 0;
  o.add_component<ui_button>().add_listener([&] { ++clicks; });
  press(on);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(presses, 0);
}

TEST_F(world_space_button_test, an_action_may_replace_the_list_and_a_failing_one_is_logged) {
  world_space_button& b = make_button({0, 0, 0});
  std::string ran;
  b.onClick = {[&] {
                 ran += "a";
                 b.onClick.clear();
                 b.onClick.emplace_back([&] { ran += "c"; });
               },
               [&] { ran += "b"; }};
  ASSERT_TRUE(world.ui().simulate_click(b.owner())) << "code presses it as the console does";
  EXPECT_EQ(ran, "ab") << "the list of the press runs to its end";
  world.ui().simulate_click(b.owner());
  EXPECT_EQ(ran, "abc") << "the next press runs the new list";
  const int errors = log::error_count();
  b.onClick = {[] { throw std::runtime_error("broken"); }};
  EXPECT_TRUE(b.press());
  EXPECT_EQ(log::error_count(), errors + 1);
}

// The keyboard's and the gamepad's focus reaches world-space buttons as it reaches screen buttons:
// Tab in reading order, the arrows by direction, Enter presses. One a screen widget covers, one
// switched off or without an action, and one off the screen take no focus.
TEST_F(world_space_button_test, the_focus_reaches_world_buttons_that_a_pointer_could_press) {
  world_space_button& left = make_button({-1, 1, 0});
  left.owner().name = "left";
  world_space_button& right = make_button({5, 1, 0});
  right.owner().name = "right";
  world_space_button& covered = make_button({2, -3, 0});
  covered.owner().name = "covered";
  cover("panel", cam.world_to_screen({2, -3, 0}), {200, 120});
  world_space_button& off = make_button({2, -3, 0});
  off.owner().name = "off";
  off.set_enabled(false);
  world_space_button& idle = make_button({2, 2.5f, 0});
  idle.owner().name = "idle";
  idle.onClick.clear();
  world_space_button& away = make_button({40, 1, 0});
  away.owner().name = "away";
  frames(1);
  ui_system& ui = world.ui();
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(ui.step_focus(false));
    order.push_back(ui.focused() ? ui.focused()->name : "none");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"left", "right", "left", "right"})) << "only the two in sight";
  // Where it stands: the screen box of its collider (2 by 1 units, 54 canvas pixels a unit).
  rect r;
  ASSERT_TRUE(ui.focus_rect(right.owner(), r));
  const float ppu = canvas_height / 10;
  EXPECT_NEAR(r.w, 2 * ppu, 0.5f);
  EXPECT_NEAR(r.h, 1 * ppu, 0.5f);
  const vec2 centre = cam.world_to_screen({5, 1, 0});
  EXPECT_NEAR(r.center().x, centre.x, 0.5f);
  EXPECT_NEAR(r.center().y, centre.y, 0.5f);
  // The arrows, then Enter, from the keyboard.
  ui.set_focus(&right.owner());
  world.input().keys_down.insert("left");
  frames(1);
  EXPECT_EQ(ui.focused(), &left.owner());
  presses = 0;
  world.input().keys_down.insert("return");
  frames(1);
  EXPECT_EQ(presses, 1);
  // A button that goes out of reach loses the focus.
  left.set_enabled(false);
  EXPECT_EQ(ui.focused(), nullptr);
}

// Controls inside a focus group follow one another in Tab's order, at the group's place: the group
// first when it takes the focus itself, then its members in reading order.
TEST_F(world_space_button_test, tab_walks_a_focus_group_as_one) {
  auto button_at = [&](game_object& parent, const std::string& name, vec2 centre) -> game_object& {
    auto& o = world.create_object(name, &parent);
    o.add_component<rect_transform>().set_center_size(centre, {80, 60});
    o.add_component<ui_image>();
    o.add_component<ui_button>().add_listener([] {});
    return o;
  };
  // A panel on the left with two rows; beside it, on the rows between, two loose buttons.
  auto& panel = world.create_object("panel", &canvas);
  panel.add_component<rect_transform>().set_center_size({-500, 0}, {400, 400});
  panel.add_component<focus_group>();
  button_at(panel, "p1", {-60, 100});
  button_at(panel, "p2", {60, 100});
  button_at(panel, "p3", {-60, -100});
  button_at(canvas, "top", {300, 300});
  button_at(canvas, "middle", {300, -50});
  button_at(canvas, "low", {300, -300});
  frames(1);
  std::vector<std::string> order;
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(world.ui().step_focus(false));
    order.push_back(world.ui().focused()->name);
  }
  // Tab follows the drawing order, so the panel's controls come one after another, never mixed with the
  // loose buttons beside its rows.
  EXPECT_EQ(order, (std::vector<std::string>{"p1", "p2", "p3", "top", "middle", "low"}));
}

}  // namespace
