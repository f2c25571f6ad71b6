/*
 * Loads the run's scene in both languages, lays out the canvas and compares the screen rectangles
 * of widgets by path. Some pairs must keep apart, such as notices and panel titles, and some must
 * lie within a box, such as the pause buttons. No panel is opened for this: the rectangles are
 * read from the laid-out tree, whatever is shown at the time.
 */
#include <string>
#include <vector>

#include "platform/rect_transform.hpp"
#include "run_fixture.hpp"
#include "session/local_manager.hpp"

namespace {

// Every window size shows the same 1920x1080 canvas, letterboxed, so widgets that keep apart on the
// canvas keep apart at 1280x720, 1920x1080 and 800x600 alike.
class layout_test : public run_fixture {
 protected:
  platform::rect rect_of(const std::string& path) {
    platform::game_object* o = world->find(path, true);
    // Only notes the failure and goes on with an empty rectangle. The note matters, since an empty
    // rectangle at the origin could pass the overlap checks unnoticed.
    EXPECT_NE(o, nullptr) << path;
    auto* rt = o ? o->get_component<platform::rect_transform>() : nullptr;
    return rt ? rt->screen_rect() : platform::rect{};
  }
  static bool overlap(const platform::rect& a, const platform::rect& b) {
    // Strict comparisons, so widgets that merely touch do not overlap: one from 0 to 100 and one
    // starting at 100 are apart.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }
  static bool inside(const platform::rect& in, const platform::rect& out) {
    // Here the limits are included: a button flush with the edge of its box is still inside.
    return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
  }
};

TEST_F(layout_test, notices_keep_off_every_title_and_the_right_stick_off_the_magazine) {
  // Texts differ in each language, so the scene is loaded again after the switch and every pair is
  // checked twice.
  for (int language : {0, 1}) {
    local_manager::instance->change_langage(static_cast<local_manager::language>(language));
    world->load_scene_now("survivor_scene");
    frames(1);
    // Positions are worked out by the layout pass, so it has to run before any rectangle is read.
    world->ui().layout();
    const platform::rect notice = rect_of("data_transform/global_tips_plane");
    for (const char* title :
         {"Canvas/select_character/title", "Canvas/deskill_plane/title", "Canvas/reward_plane/reward_plane_title",
          "Canvas/relife_plane/title", "Canvas/ad_plane/title", "Canvas/pause_plane/title"})
      EXPECT_FALSE(overlap(notice, rect_of(title))) << title << ", language " << language;
    const platform::rect stick = rect_of("Canvas/right_handle");
    for (const char* hud :
         {"Canvas/bullet_num_text", "Canvas/change_bullet_button", "Canvas/auto_attack_button", "Canvas/left_handle"})
      EXPECT_FALSE(overlap(stick, rect_of(hud))) << hud;
    // The pause overlay's buttons and question sit inside its box, the question's buttons in its own.
    const platform::rect box = rect_of("Canvas/pause_plane/box");
    for (const char* b : {"resume_button", "pause_restart_button", "pause_menu_button", "held_deskill_text"})
      EXPECT_TRUE(inside(rect_of(std::string("Canvas/pause_plane/") + b), box)) << b;
    // The question has a box of its own, so its buttons are measured against that one and not the
    // larger pause box.
    const platform::rect question = rect_of("Canvas/pause_plane/pause_confirm_plane/box");
    for (const char* b : {"pause_confirm_button", "pause_cancel_button", "text"})
      EXPECT_TRUE(inside(rect_of(std::string("Canvas/pause_plane/pause_confirm_plane/") + b), question)) << b;
    // The selection's back and start buttons below both boxes.
    for (const char* b : {"back_button", "start_button"})
      for (const char* box_name : {"character_box", "arm_box"})
        EXPECT_FALSE(overlap(rect_of(std::string("Canvas/select_character/") + b),
                             rect_of(std::string("Canvas/select_character/") + box_name)))
            << b << " / " << box_name;
  }
}

}  // namespace
