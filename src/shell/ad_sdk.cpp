/*
 * Plays out ad loads and shows locally from a script. Each load or show call records its
 * arguments, reads the script and queues the matching callbacks with post; update delivers the due
 * ones on later frames. Rewarded videos and interstitials share one pattern: a successful load
 * raises a ready flag on delivery, and the next show uses it up, so a show has to follow a
 * delivered load. A banner has no separate show. obtain builds the object with its helpers, and
 * remove_helpers takes them away again.
 */
#include "shell/ad_sdk.hpp"

#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_image.hpp"
#include "shell/widget_factory.hpp"

using namespace platform;

ad_sdk& ad_sdk::obtain(engine& e) {
  // An instance already awaiting destruction is passed over, so a call made after remove_helpers
  // in the same frame builds a fresh set rather than returning an object about to vanish.
  for (auto* s : e.find_objects_of_type<ad_sdk>(true))
    if (!s->owner().destroy_pending()) return *s;

  game_object& toast_root = widget_factory::canvas(e, toast_manager_name, 3000);
  auto& toast = toast_root.add_component<ad_sdk_toast>();
  ui_image& panel = widget_factory::image(e, toast_root, "toast", {0, -380}, {1100, 90}, {0.08f, 0.08f, 0.08f, 0.85f});
  ui_text& text = widget_factory::text(e, panel.owner(), "text", {}, {1060, 80}, "", 32);
  panel.owner().set_active(false);
  toast.panel = &panel.owner();
  toast.text = &text;
  e.dont_destroy_on_load(toast_root);

  game_object& adapter = e.create_object(orientation_adapter_name);
  e.dont_destroy_on_load(adapter);

  game_object& dispatcher = e.create_object(dispatcher_name);
  auto& sdk = dispatcher.add_component<ad_sdk>();
  sdk.toast_manager = &toast;
  e.dont_destroy_on_load(dispatcher);
  return sdk;
}

void ad_sdk::remove_helpers(engine& e) {
  for (const char* name : {dispatcher_name, toast_manager_name, orientation_adapter_name})
    if (game_object* o = e.find(name, true)) e.destroy(*o);
}

ad_video_option ad_sdk::reward_video_option(bool muted) const {
  ad_video_option o;
  o.muted = muted;
  return o;
}

ad_video_option ad_sdk::full_video_option(bool flag, bool muted) const {
  ad_video_option o;
  o.full_video = true;
  o.use_texture = flag;
  o.muted = muted;
  return o;
}

void ad_sdk::post(std::function<void()> f, float real_delay) {
  queue_.push_back({world().time().frame_count, world().time().real_time_since_startup + real_delay, std::move(f)});
}

// Moves the due entries out of the queue before delivering them. A callback may post again, and
// that push_back could invalidate the iterator if delivery happened inside the loop. Entries due
// in the same frame keep their posting order: with play_seconds 0, OnAdShow still precedes
// OnAdClose.
void ad_sdk::update() {
  const auto& t = world().time();
  std::vector<pending> due;
  for (auto it = queue_.begin(); it != queue_.end();) {
    // Work posted in frame 10 without delay runs in frame 11 at the earliest; posted at second 100
    // with a delay of 5, it waits until second 105.
    if (it->posted_frame < t.frame_count && t.real_time_since_startup + 1e-9 >= it->due_real) {
      due.push_back(std::move(*it));
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) p.deliver();
}

void ad_sdk::toast(const std::string& text) {
  if (auto* t = toast_manager.get()) t->show(text);
}

// ---- rewarded video ----

void ad_sdk::load_reward_video(const ad_slot& slot, std::shared_ptr<ad_reward_video_load_listener> l) {
  ++reward_loads;
  last_reward_slot = slot;
  if (!script.waterfall_fail_info.empty())
    post([l, info = script.waterfall_fail_info] { l->OnWaterfallRitFillFail(info); });
  if (script.load_error_code != 0) {
    post([l, c = script.load_error_code, m = script.load_error_message] { l->OnError(c, m); });
    return;
  }
  post([l] { l->OnRewardVideoAdLoad(); });
  // The flag is raised before the listener runs, so the listener can already show the video from
  // inside OnRewardVideoAdCached.
  post([this, l] {
    reward_ready_ = true;
    l->OnRewardVideoAdCached();
  });
}

void ad_sdk::show_reward_video(const ad_show_options& options, std::shared_ptr<ad_reward_interaction_listener> l) {
  ++reward_shows;
  last_show_options = options;
  if (!reward_ready_) {
    post([l] { l->OnAdShowFailed(-1, "no rewarded video is ready"); });
    return;
  }
  reward_ready_ = false;  // a video plays once
  // Set before callbacks are queued, because listeners read it in OnAdShow. The script copy below
  // keeps this ad's outcome fixed even if the script changes during playback.
  shown_reward_ = script.shown;
  const ad_sdk_script s = script;
  if (s.show_fail_code != 0) {
    post([l, s] { l->OnAdShowFailed(s.show_fail_code, s.show_fail_message); });
    return;
  }
  if (s.render_fail_code != 0) {
    post([l, s] { l->OnViewRenderFail(s.render_fail_code, s.render_fail_message); });
    return;
  }
  post([l, s] {
    l->OnAdShow();
    if (s.click_ad) l->OnAdVideoBarClick();
  });
  // Reports one of three endings: error, skip, or completion with a reward verdict. OnAdClose
  // follows each of them, so a close alone does not prove the video was watched.
  post(
      [l, s] {
        if (s.video_error_code != 0) {
          l->OnVideoError(s.video_error_code, s.video_error_message);
        } else if (s.skip_video) {
          l->OnSkippedVideo();
        } else {
          l->OnVideoComplete();
          if (s.verify_request_fails) l->OnRewardVerifyFail();
          else l->OnRewardVerify(s.reward_verify);
        }
        l->OnAdClose();
      },
      s.play_seconds);
}

// ---- interstitial ----

void ad_sdk::load_interstitial(const ad_slot& slot, std::shared_ptr<ad_interstitial_load_listener> l) {
  ++interstitial_loads;
  last_interstitial_slot = slot;
  if (!script.waterfall_fail_info.empty())
    post([l, info = script.waterfall_fail_info] { l->OnWaterfallRitFillFail(info); });
  if (script.load_error_code != 0) {
    post([l, c = script.load_error_code, m = script.load_error_message] { l->OnError(c, m); });
    return;
  }
  post([this, l] {
    interstitial_ready_ = true;
    l->OnInterstitialAdLoad();
  });
}

void ad_sdk::show_interstitial(std::shared_ptr<ad_interstitial_interaction_listener> l) {
  ++interstitial_shows;
  if (!interstitial_ready_) {
    post([l] { l->OnAdShowFailed(-1, "no interstitial is ready"); });
    return;
  }
  // Cleared before the scripted failure check, so a failed show also uses up the loaded ad.
  interstitial_ready_ = false;
  shown_interstitial_ = script.shown;
  const ad_sdk_script s = script;
  if (s.show_fail_code != 0) {
    post([l, s] { l->OnAdShowFailed(s.show_fail_code, s.show_fail_message); });
    return;
  }
  post([l, s] {
    l->OnAdShow();
    if (s.click_ad) l->OnAdClicked();
  });
  post([l] { l->OnAdDismiss(); }, s.play_seconds);
}

// ---- banner ----

void ad_sdk::load_banner(const ad_slot& slot, std::shared_ptr<ad_banner_load_listener> l,
                         std::shared_ptr<ad_banner_interaction_listener> interaction) {
  ++banner_loads;
  last_banner_slot = slot;
  if (!script.waterfall_fail_info.empty())
    post([l, info = script.waterfall_fail_info] { l->OnWaterfallRitFillFail(info); });
  if (script.load_error_code != 0) {
    post([l, c = script.load_error_code, m = script.load_error_message] { l->OnError(c, m); });
    return;
  }
  const ad_sdk_script s = script;
  // Load result and OnAdShow arrive in one delivery. The shown info comes from the script as it
  // was at load time and is set first, since OnAdShow reads it.
  post([this, l, interaction, s, unit = slot.unit_id] {
    shown_banner_ = s.shown;
    l->OnBannerAdLoad(ad_banner{unit});
    interaction->OnAdShow();
    if (s.click_ad) interaction->OnAdClicked();
  });
}

void ad_sdk::reflect(platform::reflector& r) {
  r.field("script", script);
  r.field("toast_manager", toast_manager);
  r.field("reward_loads", reward_loads, counter_range);
  r.field("reward_shows", reward_shows, counter_range);
  r.field("interstitial_loads", interstitial_loads, counter_range);
  r.field("interstitial_shows", interstitial_shows, counter_range);
  r.field("banner_loads", banner_loads, counter_range);
  r.field("last_reward_slot", last_reward_slot);
  r.field("last_interstitial_slot", last_interstitial_slot);
  r.field("last_banner_slot", last_banner_slot);
  r.field("last_show_options", last_show_options);
}
