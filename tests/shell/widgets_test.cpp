/*
 * Builds small sets of widgets by hand in an empty scene and checks what they do when clicked,
 * pressed or given a new value. Each test sets a component's fields first and then runs a frame,
 * which lets the component connect to its buttons or update its target. Button clicks are called
 * directly, while the backdrop test goes through the mouse input. Object and quit changes are read
 * right after a click, scene changes only after a further frame.
 */
#include <gtest/gtest.h>

#include "platform/rect_transform.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_text.hpp"
#include "shell/click_other_close.hpp"
#include "shell/main_menu.hpp"
#include "shell/ordinary_button.hpp"
#include "shell/ordinary_slider.hpp"
#include "shell/textmesh_duel.hpp"
#include "shell/widget_factory.hpp"
#include "shell_fixture.hpp"

namespace {

using namespace platform;

class widgets_test : public shell_fixture {
 protected:
  // The base SetUp comes first because it creates the world that the empty room is registered in.
  void SetUp() override {
    shell_fixture::SetUp();
    world->register_scene({"room_a", [](engine&) {}});
    world->load_scene_now("room_a");
  }
};

TEST_F(widgets_test, main_menu_opens_its_room_by_name_or_index_and_quits) {
  struct room_case {
    bool by_name;
    const char* expected_scene;
  };
  // Each case needs a fresh world, because the quit request and the scene change of the last one
  // would remain. The fresh world knows only the fixture's scenes, so room_a is registered again.
  for (const auto& c : std::vector<room_case>{{true, "survivor_scene"}, {false, "main_menu"}}) {
    new_world();
    world->register_scene({"room_a", [](engine&) {}});
    world->load_scene_now("room_a");
    auto& start = world->create_object("start").add_component<ui_button>();
    auto& end = world->create_object("end").add_component<ui_button>();
    auto& m = world->create_object("menu").add_component<main_menu>();
    // Name and index are both filled in and point to different scenes, so the flag alone decides:
    // true gives "survivor_scene", false gives index 1, "main_menu".
    m.use_roomname = c.by_name;
    m.start_button_room_name = "survivor_scene";
    m.start_button_room_id = 1;
    m.start_button = &start;
    m.end_button = &end;
    frames(1);
    // Quitting is only a request and the world goes on running, so the start button can still be
    // tested afterwards.
    end.click();
    EXPECT_TRUE(world->quit_requested());
    start.click();
    frames(1);
    EXPECT_EQ(world->active_scene_name(), c.expected_scene);
  }
}

TEST_F(widgets_test, ordinary_button_runs_every_flagged_action_in_order) {
  game_object& holder = world->create_object("holder");
  auto& b = world->create_object("button", &holder).add_component<ui_button>();  // the first button below
  game_object& target = world->create_object("target");
  auto& ob = holder.add_component<ordinary_button>();
  ob.use_close_open_object = true;
  ob.close_target_object = &target;
  ob.quit_game = true;
  ob.use_goto_scene = true;
  ob.room_id = 0;
  frames(1);
  // Three flags are set, and each adds one listener to the button.
  ASSERT_EQ(b.listener_count(), 3u);
  b.click();
  EXPECT_FALSE(target.active_self());
  EXPECT_TRUE(world->quit_requested());
  frames(1);
  EXPECT_EQ(world->active_scene_index(), 0);  // "start", the gate
}

TEST_F(widgets_test, ordinary_button_toggles_its_target) {
  auto& b = world->create_object("button").add_component<ui_button>();
  game_object& target = world->create_object("target");
  // The target starts hidden, so the first click has to open it and the second to close it.
  target.set_active(false);
  auto& ob = b.owner().add_component<ordinary_button>();
  ob.use_close_open_object = true;
  ob.close_target_object = &target;
  frames(1);
  ASSERT_EQ(b.listener_count(), 1u);
  b.click();
  EXPECT_TRUE(target.active_self());
  b.click();
  EXPECT_FALSE(target.active_self());
}

TEST_F(widgets_test, ordinary_slider_shows_its_value_when_asked) {
  game_object& canvas = widget_factory::canvas(*world, "Canvas", 0);
  ui_text& text = widget_factory::text(*world, canvas, "value", {}, {100, 50}, "-", 30);
  game_object& o = widget_factory::group(*world, canvas, "slider", {0, 100}, {300, 40});
  auto& s = o.add_component<ui_slider>();
  s.max_value = 10;
  auto& os = o.add_component<ordinary_slider>();
  os.value_text = &text;
  s.set_value(2.5f);
  frames(1);
  // The value is already 2.5 here, so the untouched "-" shows that nothing was written.
  EXPECT_EQ(text.text, "-");  // display_value off
  os.display_value = true;
  frames(1);
  EXPECT_EQ(text.text, "2.5");
  s.set_value(7);
  frames(1);
  EXPECT_EQ(text.text, "7");
}

TEST_F(widgets_test, press_on_the_backdrop_hides_the_popup) {
  game_object& canvas = widget_factory::canvas(*world, "Canvas", 0);
  ui_image& backdrop = widget_factory::image(*world, canvas, "backdrop", {}, {1920, 1080}, {0, 0, 0, 0.5f});
  backdrop.raycast_target = true;
  ui_button& popup = widget_factory::button(*world, canvas, "popup", {}, {400, 300}, {1, 1, 1, 1});
  auto& closer = backdrop.owner().add_component<click_other_close>();
  // The backdrop is in its own list, so it goes away together with the pop-up.
  closer.close_obj = {&popup.owner(), &backdrop.owner()};
  frames(1);
  // The first frame sees the button go down, the second sees it released, so the next press starts
  // anew.
  auto press_at = [&](vec2 p) {
    world->input().mouse_position = p;
    world->input().mouse_down[0] = world->input().mouse_held[0] = true;
    frames(1);
    world->input().mouse_held[0] = false;
    frames(1);
  };
  // The pop-up is 400 by 300 around the centre, covering x 760 to 1160 and y 390 to 690. The point
  // (100, 100) lies outside it but on the backdrop.
  press_at({960, 540});  // on the pop-up itself
  EXPECT_TRUE(popup.owner().active_self());
  press_at({100, 100});  // on the backdrop
  EXPECT_FALSE(popup.owner().active_self());
  EXPECT_FALSE(backdrop.owner().active_self());
}

TEST_F(widgets_test, textmesh_duel_draws_its_text_at_order_3) {
  game_object& o = world->create_object("label");
  auto& r = o.add_component<sprite_renderer>();
  o.add_component<textmesh_duel>();
  frames(1);
  EXPECT_EQ(r.sorting_order, 3);
}

}  // namespace
