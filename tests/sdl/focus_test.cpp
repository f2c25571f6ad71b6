#include <gtest/gtest.h>

#include <map>
#include <string>

#include "demo_scene.hpp"
#include "platform/engine.hpp"
#include "platform/ui_dropdown.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_system.hpp"
#if RINGFALL_HAVE_SDL
#include "../common/png_image.hpp"
#include "sdl_fixture.hpp"
#endif

using namespace platform;

namespace {
// Buttons on a menu: a row of three, one below the middle, a disabled one, one hidden under a
// panel, and a stick of each side. Clicks are counted by name.
struct pad_menu {
  demo_scene d;
  std::map<std::string, game_object*> b;
  std::map<std::string, int> clicks;
  ui_joystick* left = nullptr;
  ui_joystick* right = nullptr;

  void build(engine& e) {
    auto& c = e.create_object("Canvas");
    d.canvas = &c;
    c.add_component<ui_canvas>();
    auto& rt = c.add_component<rect_transform>();
    rt.anchor_min = {0, 0};
    rt.anchor_max = {1, 1};
    rt.size_delta = {0, 0};
    add(e, "left", {-400, 200});
    add(e, "middle", {0, 210});
    add(e, "right", {400, 190});
    add(e, "below", {20, -100});
    add(e, "disabled", {0, -300})->get_component<ui_button>()->interactable = false;
    add(e, "covered", {700, -300});
    auto& cover = d.widget(e, "cover", &c, {700, -300}, {300, 200});
    cover.add_component<ui_image>().tint = {0, 0, 0, 1};
    left = &stick(e, "move", {-700, -350}, 0);
    right = &stick(e, "fire", {-300, -350}, 1);
  }
  game_object* add(engine& e, const std::string& name, vec2 at) {
    auto& o = d.button(e, name, at, name);
    o.get_component<ui_button>()->add_listener([this, name] { ++clicks[name]; });
    b[name] = &o;
    return &o;
  }
  ui_joystick& stick(engine& e, const std::string& name, vec2 at, int side) {
    auto& j = d.widget(e, name, d.canvas, at, {200, 200}).add_component<ui_joystick>();
    j.pad_side = side;
    return j;
  }
};

// The focus and the sticks are engine-side: these run without SDL too.
class focus_test : public ::testing::Test {
 protected:
  engine world{42};
  pad_menu menu;
  void press(const char* key) {
    world.input().keys_down.insert(key);
    world.input().keys_held.insert(key);
    world.ui().process_pad();
    world.input().end_frame();
    world.input().keys_held.clear();
  }
  std::string focused() {
    game_object* f = world.ui().focused();
    return f ? f->name : "none";
  }
};

}  // namespace

TEST_F(focus_test, dpad_moves_to_the_nearest_clickable_button_and_a_clicks_it) {
  menu.build(world);
  world.ui().layout();
  struct step {
    const char* key;
    const char* focus;
  };
  // From nothing, right starts at the left edge; along the row, down to the button below it; the
  // disabled button and the covered one are never focused, so a second down stays put; right from
  // there goes up the diagonal to the nearest button on that side.
  const step steps[] = {{"pad_right", "left"},  {"pad_right", "middle"}, {"pad_right", "right"},
                        {"pad_right", "right"}, {"pad_left", "middle"},  {"pad_down", "below"},
                        {"pad_down", "below"},  {"pad_right", "right"},  {"pad_left", "middle"}};
  for (auto& s : steps) {
    press(s.key);
    EXPECT_EQ(focused(), s.focus) << "after " << s.key;
  }
  press("pad_a");
  EXPECT_EQ(menu.clicks["middle"], 1);
  EXPECT_EQ(menu.clicks.size(), 1u);
  // A button that turns non-interactable loses the focus, and A clicks nothing.
  menu.b["middle"]->get_component<ui_button>()->interactable = false;
  EXPECT_EQ(focused(), "none");
  press("pad_a");
  EXPECT_EQ(menu.clicks["middle"], 1);
  // A mouse press takes the focus away.
  menu.b["middle"]->get_component<ui_button>()->interactable = true;
  press("pad_down");
  EXPECT_EQ(focused(), "below");
  world.input().mouse_down[0] = true;
  world.input().mouse_position = {10, 10};
  world.ui().process_pointer();
  world.input().end_frame();
  EXPECT_EQ(focused(), "none");
}

// The keyboard moves the same focus: arrows as the D-pad, Tab in drawing order (wrapping), Shift+Tab
// back; Enter and Space press. A scene can switch the keys off.
TEST_F(focus_test, keyboard_moves_the_focus_in_drawing_order_and_presses_it) {
  menu.build(world);
  world.ui().layout();
  struct step {
    const char* key;
    bool shift;
    const char* focus;
  };
  const step steps[] = {{"tab", false, "left"},  {"tab", false, "middle"},  {"tab", false, "right"},
                        {"tab", false, "below"}, {"tab", false, "left"},    {"tab", true, "below"},
                        {"tab", true, "right"},  {"left", false, "middle"}, {"down", false, "below"},
                        {"up", false, "middle"}};
  for (auto& s : steps) {
    if (s.shift) world.input().keys_held.insert("left shift");
    press(s.key);
    EXPECT_EQ(focused(), s.focus) << "after " << (s.shift ? "shift+" : "") << s.key;
  }
  press("return");
  press("space");
  EXPECT_EQ(menu.clicks["middle"], 2);
  world.ui().keyboard_focus = false;  // the arrows walk a character now
  press("tab");
  press("return");
  EXPECT_EQ(focused(), "middle");
  EXPECT_EQ(menu.clicks["middle"], 2);
  press("pad_a");  // the gamepad still works its focus
  EXPECT_EQ(menu.clicks["middle"], 3);
}

// A drop-down and a slider take the focus as well: Enter gives the drop-down its next choice,
// left and right step the slider (and count as letting it go).
// A settings screen of two columns whose rows do not line up, a red quit button under the right
// one: Tab goes down the left column, then the right; left and right stay in a row; the quit
// button is reached by Tab or by a move that has nothing else that way, never by a sideways slip.
TEST_F(focus_test, columns_are_walked_as_drawn_and_the_quit_button_only_on_purpose) {
  demo_scene d;
  auto& c = world.create_object("Canvas");
  d.canvas = &c;
  c.add_component<ui_canvas>();
  auto& rt = c.add_component<rect_transform>();
  rt.anchor_min = {0, 0};
  rt.anchor_max = {1, 1};
  rt.size_delta = {0, 0};
  for (int i = 0; i < 4; ++i)
    d.button(world, "option_" + std::to_string(i), {-400, 225 - 84.0f * static_cast<float>(i)}, "o");
  for (int i = 0; i < 6; ++i) {
    game_object& k = d.button(world, "key_" + std::to_string(i), {400, 175 - 58.0f * static_cast<float>(i)}, "k");
    k.get_component<rect_transform>()->size_delta = {300, 52};
  }
  game_object& quit = d.button(world, "quit", {350, -230}, "quit");
  quit.get_component<rect_transform>()->size_delta = {300, 52};
  quit.get_component<ui_button>()->focus_last_resort = true;
  world.ui().layout();
  struct step {
    const char* key;
    bool shift;
    const char* focus;
  };
  const step steps[] = {
      {"tab", false, "option_0"},  {"tab", false, "option_1"},  {"tab", false, "option_2"}, {"tab", false, "option_3"},
      {"tab", false, "key_0"},     {"tab", false, "key_1"},     {"tab", true, "key_0"},     {"down", false, "key_1"},
      {"down", false, "key_2"},    {"left", false, "option_2"},  // the option in its row
      {"right", false, "key_2"},   {"down", false, "key_3"},    {"down", false, "key_4"},   {"down", false, "key_5"},
      {"left", false, "option_3"},  // not the quit button down to the left
      {"right", false, "key_3"},    // a key of the option's row
      {"down", false, "key_4"},    {"down", false, "key_5"},    {"down", false, "quit"},  // nothing else below
      {"up", false, "key_5"},      {"tab", false, "quit"},      {"tab", false, "option_0"},
  };
  for (auto& s : steps) {
    if (s.shift) world.input().keys_held.insert("left shift");
    press(s.key);
    EXPECT_EQ(focused(), s.focus) << "after " << (s.shift ? "shift+" : "") << s.key;
  }
}

TEST_F(focus_test, keyboard_works_a_dropdown_and_a_slider) {
  menu.build(world);
  auto& drop = menu.d.widget(world, "drop", menu.d.canvas, {-400, 400}, {300, 80}).add_component<ui_dropdown>();
  drop.options = {"a", "b"};
  int picked = -1;
  drop.on_value_changed([&](int v) { picked = v; });
  auto& slider = menu.d.widget(world, "slider", menu.d.canvas, {300, 400}, {400, 40}).add_component<ui_slider>();
  slider.max_value = 10;
  slider.set_value(5);
  float released = -1;
  slider.on_released([&](float v) { released = v; });
  world.ui().layout();
  // Tab follows the drawing order: the menu's four buttons, then the drop-down made after them.
  for (int i = 0; i < 5; ++i) press("tab");
  ASSERT_EQ(focused(), "drop");
  press("return");
  EXPECT_EQ(picked, 1);
  press("return");
  EXPECT_EQ(picked, 0) << "wraps to the first choice";
  press("tab");
  ASSERT_EQ(focused(), "slider");
  press("right");
  EXPECT_FLOAT_EQ(slider.value(), 5.5f);
  EXPECT_FLOAT_EQ(released, 5.5f);
  press("left");
  press("left");
  EXPECT_FLOAT_EQ(slider.value(), 4.5f);
  EXPECT_EQ(focused(), "slider") << "left and right stay on the slider";
  press("down");
  EXPECT_NE(focused(), "slider");
}

TEST_F(focus_test, an_idle_pad_leaves_a_joystick_held_by_a_finger_alone) {
  menu.build(world);
  rect r = menu.left->owner().get_component<rect_transform>()->screen_rect();
  touch_point t;
  t.id = 3;
  t.position = r.center() + vec2{0, r.h / 2};
  t.phase = touch_point::began;
  world.input().touches.push_back(t);
  world.frame(0.02f);
  EXPECT_TRUE(menu.left->is_use_handel);
  EXPECT_NEAR(menu.left->direction.y, 1, 0.02f);
  world.frame(0.02f);  // no pad input: the finger's direction stays
  EXPECT_TRUE(menu.left->is_use_handel);
  EXPECT_NEAR(menu.left->direction.y, 1, 0.02f);
}

#if RINGFALL_HAVE_SDL
namespace {
class pad_events_test : public sdl_fixture {
 protected:
  pad_menu menu;
  std::string focused() {
    game_object* f = world.ui().focused();
    return f ? f->name : "none";
  }
};

SDL_Event pad_button(Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event pad_axis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}
}  // namespace

TEST_F(pad_events_test, gamepad_events_drive_focus_clicks_and_both_sticks) {
  open({});
  menu.build(world);
  for (SDL_Event e :
       {pad_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true), pad_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false)})
    SDL_PushEvent(&e);
  frames(1);
  EXPECT_EQ(focused(), "middle") << "down from the top edge: the highest button nearest the middle line";
  // The focus is drawn as a cyan frame around the button (a dark rim inside it).
  std::string path = (temp_dir() / "focus.png").string(), error;
  ASSERT_TRUE(front.save_png(path, error)) << error;
  png_image shot;
  ASSERT_TRUE(shot.load(path));
  rect r = menu.b["middle"]->get_component<rect_transform>()->screen_rect();
  rect top_edge{r.x, r.y + r.h + 4, r.w, 4};
  EXPECT_GT(shot.count_near(top_edge, front.view(), 77, 235, 255, 20), 100) << path;
  rect other{menu.b["right"]->get_component<rect_transform>()->screen_rect()};
  EXPECT_EQ(shot.count_near({other.x, other.y + other.h + 4, other.w, 4}, front.view(), 77, 235, 255, 20), 0);

  SDL_Event a = pad_button(SDL_CONTROLLER_BUTTON_A, true), start = pad_button(SDL_CONTROLLER_BUTTON_START, true);
  SDL_PushEvent(&a);
  SDL_PushEvent(&start);
  frames(1);
  EXPECT_EQ(menu.clicks["middle"], 1);
  EXPECT_TRUE(world.input().get_key("pause")) << "Start is the pause key";

  // Left stick pushed right moves the left joystick; the right stick aims and the trigger holds it.
  for (SDL_Event e : {pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), pad_axis(SDL_CONTROLLER_AXIS_RIGHTY, -32768)})
    SDL_PushEvent(&e);
  frames(1);
  EXPECT_TRUE(menu.left->is_use_handel);
  EXPECT_NEAR(menu.left->direction.x, 1, 1e-3f);
  EXPECT_FALSE(menu.right->is_use_handel) << "aiming alone does not fire";
  EXPECT_NEAR(menu.right->direction.y, 1, 1e-3f);
  SDL_Event trigger = pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  SDL_PushEvent(&trigger);
  frames(1);
  EXPECT_TRUE(world.input().pad_fire);
  EXPECT_TRUE(menu.right->is_use_handel);
  for (SDL_Event e : {pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0), pad_axis(SDL_CONTROLLER_AXIS_RIGHTY, 0),
                      pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)})
    SDL_PushEvent(&e);
  frames(1);
  EXPECT_FALSE(menu.left->is_use_handel);
  EXPECT_EQ(menu.left->direction, vec2{});
  EXPECT_FALSE(menu.right->is_use_handel);
}
#endif
