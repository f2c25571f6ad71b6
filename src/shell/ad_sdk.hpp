#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "shell/ad_sdk_api.hpp"
#include "shell/ad_sdk_toast.hpp"

namespace platform {
class engine;
}

// How the stand-in SDK answers; tests and the console change it.
struct ad_sdk_script {
  int32_t load_error_code = 0;  // non-zero: loads fail with this code
  std::string load_error_message = "no ad filled";
  std::string waterfall_fail_info;  // non-empty: reported before each load result
  int32_t show_fail_code = 0;       // non-zero: shows fail with this code
  std::string show_fail_message = "show failed";
  int32_t render_fail_code = 0;  // non-zero: a rewarded video fails to render
  std::string render_fail_message = "render failed";
  int32_t video_error_code = 0;  // non-zero: playback breaks off
  std::string video_error_message = "playback error";
  bool reward_verify = true;          // the reward check's verdict
  bool verify_request_fails = false;  // the reward check itself fails
  bool skip_video = false;            // the viewer skips the video
  bool click_ad = false;              // the viewer clicks the ad
  float play_seconds = 0;             // real seconds an ad plays
  ad_shown_info shown;                // what the SDK says about a shown ad

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("load_error_code", s.load_error_code);
    f("load_error_message", s.load_error_message);
    f("waterfall_fail_info", s.waterfall_fail_info);
    f("show_fail_code", s.show_fail_code);
    f("show_fail_message", s.show_fail_message);
    f("render_fail_code", s.render_fail_code);
    f("render_fail_message", s.render_fail_message);
    f("video_error_code", s.video_error_code);
    f("video_error_message", s.video_error_message);
    f("reward_verify", s.reward_verify);
    f("verify_request_fails", s.verify_request_fails);
    f("skip_video", s.skip_video);
    f("click_ad", s.click_ad);
    f("play_seconds", s.play_seconds);
    f("shown", s.shown);
  }
};

// Local stand-in for the advertising mediation SDK. It lives on the SDK's main-thread dispatcher
// object, which the SDK creates on first use together with its toast manager and its
// screen-orientation adapter; the three survive scene loads. Every callback is queued and
// delivered on the main thread on a later frame, never inside the call that caused it.
class ad_sdk : public platform::behaviour {
 public:
  static constexpr const char* dispatcher_name = "ad_sdk_main_thread_dispatcher";
  static constexpr const char* toast_manager_name = "ad_sdk_toast_manager";
  static constexpr const char* orientation_adapter_name = "ad_sdk_screen_orientation_adapter";
  static constexpr const char* show_scene_key = "ad_show_scene";  // show option: scene category
  static constexpr int32_t scene_game_finish_rewards = 10;        // rewards at the end of a game

  ad_sdk_script script;
  platform::object_ref<ad_sdk_toast> toast_manager;

  // What reached the SDK, for checks.
  int32_t reward_loads = 0, reward_shows = 0, interstitial_loads = 0, interstitial_shows = 0, banner_loads = 0;
  ad_slot last_reward_slot, last_interstitial_slot, last_banner_slot;
  ad_show_options last_show_options;

  const char* type_name() const override { return "ad_sdk"; }
  void update() override;
  void reflect(platform::reflector& r) override;

  // The SDK of the running game: found, or created with its helper objects.
  static ad_sdk& obtain(platform::engine& e);
  // Removes the dispatcher, the toast manager and the orientation adapter.
  static void remove_helpers(platform::engine& e);

  // The ad manager's option objects.
  ad_video_option reward_video_option(bool muted) const;
  ad_video_option full_video_option(bool flag, bool muted) const;

  void load_reward_video(const ad_slot& slot, std::shared_ptr<ad_reward_video_load_listener> l);
  bool reward_video_ready() const { return reward_ready_; }
  void show_reward_video(const ad_show_options& options, std::shared_ptr<ad_reward_interaction_listener> l);
  const ad_shown_info& shown_reward_video_info() const { return shown_reward_; }

  void load_interstitial(const ad_slot& slot, std::shared_ptr<ad_interstitial_load_listener> l);
  bool interstitial_ready() const { return interstitial_ready_; }
  void show_interstitial(std::shared_ptr<ad_interstitial_interaction_listener> l);
  const ad_shown_info& shown_interstitial_info() const { return shown_interstitial_; }

  void load_banner(const ad_slot& slot, std::shared_ptr<ad_banner_load_listener> l,
                   std::shared_ptr<ad_banner_interaction_listener> interaction);
  const ad_shown_info& shown_banner_info() const { return shown_banner_; }

  void toast(const std::string& text);
  // Queues work for the main thread: a later frame, and at least `real_delay` seconds from now.
  void post(std::function<void()> f, float real_delay = 0);
  size_t pending_callbacks() const { return queue_.size(); }

 private:
  struct pending {
    int64_t posted_frame;
    double due_real;
    std::function<void()> deliver;
  };
  bool reward_ready_ = false;
  bool interstitial_ready_ = false;
  ad_shown_info shown_reward_, shown_interstitial_, shown_banner_;
  std::vector<pending> queue_;
};
