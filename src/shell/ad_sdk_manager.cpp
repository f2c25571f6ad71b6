/*
 * Builds the ad requests, hands them to the SDK with listener objects, and turns the listeners'
 * callbacks into log lines, toasts and state changes. Loads and shows started by scene buttons
 * carry request number 0 and only touch the static flags. show_rewarded runs a numbered request
 * instead: it shows a cached video or loads one first, the listeners report back through
 * request_cached, request_verified and request_ended, and the last of these calls the caller's
 * function. The number lets events of an older request be ignored.
 */
#include "shell/ad_sdk_manager.hpp"

#include <memory>

#include "platform/app_settings.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/reflector.hpp"

using namespace platform;

// Static, so the flags are shared by all managers and keep their values when a manager is
// destroyed.
bool ad_sdk_manager::rewardVideoAdLoadSuccess = false;
bool ad_sdk_manager::interstitialAdLoadSuccess = false;
const ad_banner* ad_sdk_manager::bannerAd = nullptr;

namespace {

std::string num(int32_t v) { return std::to_string(v); }

// With a default ad_shown_info and kind "BannerAd" this gives "Best BannerAd adnType:local,
// ecpm:0,  ritID:0".
std::string best_line(const char* kind, const ad_shown_info& i) {
  return std::string("Best ") + kind + " adnType:" + i.adn_name + ", ecpm:" + i.ecpm + ",  ritID:" + i.rit_id;
}

}  // namespace

std::string ad_sdk_manager::log_prefix() { return settings().log_tag + "..."; }

// The log line gets the prefix, the toast only the bare text. If the SDK object is gone, the text
// is still logged.
void ad_sdk_manager::callback_context::say(const std::string& text, bool with_toast) const {
  log::info(log_prefix() + text);
  if (with_toast)
    if (auto* s = sdk.get()) s->toast(text);
}

void ad_sdk_manager::callback_context::say_error(const std::string& text, bool with_toast) const {
  log::error(log_prefix() + text);
  if (with_toast)
    if (auto* s = sdk.get()) s->toast(text);
}

// ---- rewarded video: loading ----

void ad_sdk_manager::RewardVideoAdListener::OnError(int32_t code, const std::string& message) {
  c_.say_error("OnRewardVideoAdLoadError-- code : " + num(code) + "--message : " + message, true);
  if (auto* m = c_.manager.get()) m->request_ended(c_.request, false);
}

// Only logged: the video counts as playable from OnRewardVideoAdCached on, not from here.
void ad_sdk_manager::RewardVideoAdListener::OnRewardVideoAdLoad() { c_.say("OnRewardVideoAdLoad", true); }

void ad_sdk_manager::RewardVideoAdListener::OnRewardVideoAdCached() {
  c_.say("OnRewardVideoCached", true);
  // Must be set before request_cached, which shows the video at once through show_reward, and that
  // refuses while the flag is false.
  rewardVideoAdLoadSuccess = true;
  if (auto* m = c_.manager.get()) m->request_cached(c_.request);
}

void ad_sdk_manager::RewardVideoAdListener::OnWaterfallRitFillFail(const std::string& info) {
  c_.say("fillFailMessageInfo:" + info, false);
}

// ---- rewarded video: playing ----

void ad_sdk_manager::RewardAdInteractionListener::OnAdShow() {
  c_.say("expressRewardAd show", false);
  if (auto* s = c_.sdk.get()) {
    c_.say(best_line("RewardVideoAd", s->shown_reward_video_info()), false);
    s->toast("expressRewardAd show");
  }
  rewardVideoAdLoadSuccess = false;
}

void ad_sdk_manager::RewardAdInteractionListener::OnViewRenderFail(int32_t code, const std::string& message) {
  c_.say("code : " + num(code) + "--message = " + message, true);
  if (auto* m = c_.manager.get()) m->request_ended(c_.request, false);
}

void ad_sdk_manager::RewardAdInteractionListener::OnRewardVerifyFail() {
  c_.say("OnRewardVerifyFail", true);
  // Only records the verdict. The request stays open until the close or an error ends it.
  if (auto* m = c_.manager.get()) m->request_verified(c_.request, false);
}

void ad_sdk_manager::RewardAdInteractionListener::OnAdVideoBarClick() { c_.say("expressRewardAd bar click", true); }

void ad_sdk_manager::RewardAdInteractionListener::OnAdClose() {
  c_.say("expressRewardAd close", true);
  rewardVideoAdLoadSuccess = false;
  // Passes true even after a skipped video; the caller still gets false then, because no positive
  // verdict was recorded. After OnVideoError the request has already ended, so this call changes
  // nothing.
  if (auto* m = c_.manager.get()) m->request_ended(c_.request, true);
}

void ad_sdk_manager::RewardAdInteractionListener::OnVideoComplete() { c_.say("expressRewardAd complete", true); }

void ad_sdk_manager::RewardAdInteractionListener::OnVideoError(int32_t code, const std::string& message) {
  const std::string line = log_prefix() + "play error code:" + num(code) + ",errMsg:" + message;
  log::error(line);
  if (auto* s = c_.sdk.get()) s->toast(line);  // this toast shows the whole line, tag included
  if (auto* m = c_.manager.get()) m->request_ended(c_.request, false);
}

void ad_sdk_manager::RewardAdInteractionListener::OnRewardVerify(bool ok) {
  c_.say(std::string("verify:") + (ok ? "True" : "False"), true);
  if (auto* m = c_.manager.get()) m->request_verified(c_.request, ok);
}

void ad_sdk_manager::RewardAdInteractionListener::OnSkippedVideo() {
  c_.say("expressrewardAd OnSkippedVideo for Android", true);
}

void ad_sdk_manager::RewardAdInteractionListener::OnAdShowFailed(int32_t code, const std::string& message) {
  c_.say("OnAdShowFailed Errcode:" + num(code) + ", errMsg:" + message, false);
  // The SDK sends no OnAdClose after a failed show, so the request has to be ended here or its
  // caller would never be answered.
  if (auto* m = c_.manager.get()) m->request_ended(c_.request, false);
}

// ---- interstitial ----

void ad_sdk_manager::InterstitialAdCallback::OnError(int32_t code, const std::string& message) {
  c_.say_error("OnError-- code : " + num(code) + "--message : " + message, true);
}

void ad_sdk_manager::InterstitialAdCallback::OnInterstitialAdLoad() {
  c_.say("OnInterstitialAdLoad", true);
  // Interstitials have no numbered request; this flag is all that ShowInterstitalAd learns from
  // the load.
  interstitialAdLoadSuccess = true;
}

void ad_sdk_manager::InterstitialAdCallback::OnWaterfallRitFillFail(const std::string& info) {
  c_.say("fillFailMessageInfo:" + info, false);
}

void ad_sdk_manager::InterstitialAdInteractionCallback::OnAdShow() {
  c_.say("InterstitialAd OnAdShow", false);
  if (auto* s = c_.sdk.get()) {
    c_.say(best_line("InterstitialAd", s->shown_interstitial_info()), false);
    s->toast("InterstitialAd OnAdShow");
  }
  interstitialAdLoadSuccess = false;
}

void ad_sdk_manager::InterstitialAdInteractionCallback::OnAdClicked() { c_.say("InterstitialAd click", true); }

void ad_sdk_manager::InterstitialAdInteractionCallback::OnAdDismiss() {
  c_.say("InterstitialAd OnAdDismiss", true);
  interstitialAdLoadSuccess = false;
}

void ad_sdk_manager::InterstitialAdInteractionCallback::OnAdShowFailed(int32_t code, const std::string& message) {
  c_.say("OnAdShowFailed Errcode:" + num(code) + ", errMsg:" + message, false);
}

// ---- banner ----

void ad_sdk_manager::BannerAdCallback::OnError(int32_t code, const std::string& message) {
  c_.say_error("OnError-- code : " + num(code) + "--message : " + message, true);
}

void ad_sdk_manager::BannerAdCallback::OnBannerAdLoad(const ad_banner&) { c_.say("OnBannerAdLoad", true); }

void ad_sdk_manager::BannerAdCallback::OnWaterfallRitFillFail(const std::string& info) {
  c_.say("fillFailMessageInfo:" + info, false);
}

void ad_sdk_manager::BannerAdInteractionCallback::OnAdShow() {
  c_.say("BannerAd OnAdShow", false);
  if (auto* s = c_.sdk.get()) {
    c_.say(best_line("BannerAd", s->shown_banner_info()), false);
    s->toast("BannerAd OnAdShow");
  }
}

void ad_sdk_manager::BannerAdInteractionCallback::OnAdClicked() { c_.say("BannerAd OnAdClicked", true); }

void ad_sdk_manager::BannerAdInteractionCallback::OnAdDismiss() { c_.say("BannerAd OnAdDismiss", true); }

// ---- the manager ----

ad_sdk_manager& ad_sdk_manager::find_or_create(engine& e) {
  if (auto* m = e.find_object_of_type<ad_sdk_manager>(true)) return *m;
  return e.create_object("ad_sdk_manager").add_component<ad_sdk_manager>();
}

// The first use may create the SDK object and its helpers, so even a call that only asks for
// options can add objects to the game.
ad_sdk& ad_sdk_manager::sdk() {
  if (!mAdManager) mAdManager = &ad_sdk::obtain(world());
  return *mAdManager;
}

// Callbacks arrive on later frames, when the manager or the SDK may have been destroyed. The
// listeners therefore hold references and test get() before each use instead of keeping raw
// pointers.
ad_sdk_manager::callback_context ad_sdk_manager::context(uint32_t request) {
  return {object_ref<ad_sdk_manager>(this), object_ref<ad_sdk>(&sdk()), request};
}

ad_video_option ad_sdk_manager::getRewardVideoOption(bool muted) { return sdk().reward_video_option(muted); }

ad_video_option ad_sdk_manager::getFullVideoOrFeedVideoOption(bool flag, bool muted) {
  return sdk().full_video_option(flag, muted);
}

void ad_sdk_manager::LoadNormalRewardAdV() {
  log::info(log_prefix() + "Load NormalReward Vertical");
  LoadRewardAd(settings().ad_rewarded_unit_id, false);
}

void ad_sdk_manager::LoadRewardAd(const std::string& unitID, bool getExpress) { load_reward(unitID, getExpress, 0); }

// Apart from the unit id and the express choice, the slot is the same for each load. The request
// number is not part of it; it travels in the listener's context.
void ad_sdk_manager::load_reward(const std::string& unit_id, bool express, uint32_t request) {
  ad_slot slot;
  slot.unit_id = unit_id;
  slot.image_width = 1080;
  slot.image_height = 1920;
  slot.reward_name = "金币";
  slot.reward_amount = 3;
  slot.user_id = "user123";
  slot.media_extra = "media_extra";
  slot.express = express;
  slot.video_option = getRewardVideoOption(true);
  sdk().load_reward_video(slot, std::make_shared<RewardVideoAdListener>(context(request)));
}

void ad_sdk_manager::ShowRewardAd() { show_reward(0); }

// Returns false when nothing can be shown, without ending the request; callers that pass a number
// must do that themselves.
bool ad_sdk_manager::show_reward(uint32_t request) {
  ad_sdk& s = sdk();
  // Both checks matter: the static flag can outlive the SDK object that cached the video, for
  // example after ReturnMainScene, while a newly created SDK starts with nothing ready.
  if (!rewardVideoAdLoadSuccess || !s.reward_video_ready()) {
    log::info(log_prefix() + not_loaded_reward_text);
    s.toast(not_loaded_reward_text);
    return false;
  }
  ad_show_options options{{ad_sdk::show_scene_key, ad_sdk::scene_game_finish_rewards}};
  s.show_reward_video(options, std::make_shared<RewardAdInteractionListener>(context(request)));
  // Cleared now rather than in OnAdShow, which comes a frame later at the earliest.
  rewardVideoAdLoadSuccess = false;
  return true;
}

// The flag sets both the use_texture video option and the second template version. Unlike rewarded
// videos, interstitials start with sound.
void ad_sdk_manager::LoadInterstitalAd(bool flag) {
  ad_slot slot;
  slot.unit_id = settings().ad_interstitial_unit_id;
  slot.image_width = 414;
  slot.image_height = 300;
  slot.express = true;
  slot.video_option = getFullVideoOrFeedVideoOption(flag, false);
  slot.v2_templates = flag;
  sdk().load_interstitial(slot, std::make_shared<InterstitialAdCallback>(context(0)));
}

void ad_sdk_manager::ShowInterstitalAd() {
  ad_sdk& s = sdk();
  if (interstitialAdLoadSuccess && s.interstitial_ready()) {
    s.show_interstitial(std::make_shared<InterstitialAdInteractionCallback>(context(0)));
    return;
  }
  log::info(log_prefix() + not_loaded_interstitial_text);
  s.toast(not_loaded_interstitial_text);
}

// No show call follows: the SDK reports the banner as shown right after loading it, hence the two
// listeners passed together.
void ad_sdk_manager::LoadBannerAd() {
  ad_slot slot;
  slot.unit_id = settings().ad_banner_unit_id;
  slot.refresh_seconds = 10;
  slot.image_width = 320;
  slot.image_height = 150;
  sdk().load_banner(slot, std::make_shared<BannerAdCallback>(context(0)),
                    std::make_shared<BannerAdInteractionCallback>(context(0)));
}

void ad_sdk_manager::ReturnMainScene() {
  // The load is requested first (it throws if the menu scene is missing, and then nothing is
  // removed); the helpers go at the end of this frame, just before the menu is built.
  world().load_scene(main_menu_scene);
  ad_sdk::remove_helpers(world());
  // Dropping the reference makes the next sdk() call obtain a new SDK object instead of using the
  // one being removed.
  mAdManager.reset();
}

// ---- the rewarded request of game code ----

void ad_sdk_manager::show_rewarded(std::function<void(bool rewarded)> done) {
  if (request_) {
    // The refusal is posted, not called directly, to keep the promise that done runs on a later
    // frame. The running request is untouched.
    sdk().post([done = std::move(done)] { done(false); });
    return;
  }
  request_ = std::move(done);
  // Numbers start at 1, since 0 marks callbacks that serve no request.
  request_id_ = ++last_request_id_;
  request_verified_ = false;
  if (rewardVideoAdLoadSuccess && sdk().reward_video_ready()) {
    request_waits_for_cache_ = false;
    if (!show_reward(request_id_)) {
      object_ref<ad_sdk_manager> self(this);
      // Ending the request is posted for the same later-frame promise. The reference and the
      // copied number turn it into a no-op if the manager is gone or the request has ended by
      // then.
      sdk().post([self, id = request_id_] {
        if (auto* m = self.get()) m->request_ended(id, false);
      });
    }
    return;
  }
  request_waits_for_cache_ = true;
  log::info(log_prefix() + "Load NormalReward Vertical");
  load_reward(settings().ad_rewarded_unit_id, false, request_id_);
}

void ad_sdk_manager::request_cached(uint32_t request) {
  // Also stops a repeated cached event for the same request from starting a second show, as the
  // waiting flag is cleared on the first.
  if (request == 0 || request != request_id_ || !request_waits_for_cache_) return;
  request_waits_for_cache_ = false;
  // Ending directly is fine here, because this already runs inside a callback delivered on a later
  // frame.
  if (!show_reward(request)) request_ended(request, false);
}

void ad_sdk_manager::request_verified(uint32_t request, bool ok) {
  if (request != 0 && request == request_id_) request_verified_ = ok;
}

// Gives the caller its single answer: true needs both a normal close and a positive verdict. Once
// request 7 has ended, request_id_ is 0, so a late event numbered 7 no longer matches.
void ad_sdk_manager::request_ended(uint32_t request, bool closed_normally) {
  if (request == 0 || request != request_id_ || !request_) return;
  bool rewarded = closed_normally && request_verified_;
  // The state is cleared before done runs, so done may call show_rewarded again and have the new
  // request accepted. The explicit nullptr is needed because a moved-from std::function is not
  // guaranteed to be empty.
  auto done = std::move(request_);
  request_ = nullptr;
  request_id_ = 0;
  request_waits_for_cache_ = false;
  done(rewarded);
}

void ad_sdk_manager::reflect(platform::reflector& r) {
  r.field("rewardVideoAdLoadSuccess", rewardVideoAdLoadSuccess);
  r.field("interstitialAdLoadSuccess", interstitialAdLoadSuccess);
  r.field("bannerAd", bannerAd);
  r.field("mAdManager", mAdManager);
  r.shown("rewarded_request_running", rewarded_request_running());
}
