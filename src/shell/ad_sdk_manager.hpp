#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "shell/ad_sdk.hpp"
#include "shell/ad_sdk_api.hpp"

// Connects the game to the advertising SDK: a load and a show per ad format, and a log line (and
// mostly a toast) for every SDK callback. Scene buttons call the Load / Show operations; game code
// asks for a rewarded video with show_rewarded.
class ad_sdk_manager : public platform::behaviour {
 public:
  static bool rewardVideoAdLoadSuccess;   // a rewarded video is cached and may be shown
  static bool interstitialAdLoadSuccess;  // an interstitial is loaded and may be shown
  static const ad_banner* bannerAd;       // reserved for the loaded banner; never set

  static constexpr const char* not_loaded_reward_text = "请先加载广告或等广告加载完成";
  static constexpr const char* not_loaded_interstitial_text = "请先加载广告或等待广告加载完成";
  static constexpr int32_t main_menu_scene = 1;

  platform::object_ref<ad_sdk> mAdManager;  // the SDK's ad-manager handle, fetched on first need

  // What every callback object knows: its manager, the SDK, and the rewarded request it serves (0: none).
  struct callback_context {
    platform::object_ref<ad_sdk_manager> manager;
    platform::object_ref<ad_sdk> sdk;
    uint32_t request = 0;
    void say(const std::string& text, bool with_toast) const;        // log (and toast) text
    void say_error(const std::string& text, bool with_toast) const;  // error-level log
  };

  class RewardVideoAdListener : public ad_reward_video_load_listener {
   public:
    explicit RewardVideoAdListener(callback_context c) : c_(std::move(c)) {}
    void OnError(int32_t code, const std::string& message) override;
    void OnRewardVideoAdLoad() override;
    void OnRewardVideoAdCached() override;
    void OnWaterfallRitFillFail(const std::string& info) override;

   private:
    callback_context c_;
  };

  class RewardAdInteractionListener : public ad_reward_interaction_listener {
   public:
    explicit RewardAdInteractionListener(callback_context c) : c_(std::move(c)) {}
    void OnAdShow() override;
    void OnViewRenderFail(int32_t code, const std::string& message) override;
    void OnRewardVerifyFail() override;
    void OnAdVideoBarClick() override;
    void OnAdClose() override;
    void OnVideoComplete() override;
    void OnVideoError(int32_t code, const std::string& message) override;
    void OnRewardVerify(bool ok) override;
    void OnSkippedVideo() override;
    void OnAdShowFailed(int32_t code, const std::string& message) override;

   private:
    callback_context c_;
  };

  class InterstitialAdCallback : public ad_interstitial_load_listener {
   public:
    explicit InterstitialAdCallback(callback_context c) : c_(std::move(c)) {}
    void OnError(int32_t code, const std::string& message) override;
    void OnInterstitialAdLoad() override;
    void OnWaterfallRitFillFail(const std::string& info) override;

   private:
    callback_context c_;
  };

  class InterstitialAdInteractionCallback : public ad_interstitial_interaction_listener {
   public:
    explicit InterstitialAdInteractionCallback(callback_context c) : c_(std::move(c)) {}
    void OnAdShow() override;
    void OnAdClicked() override;
    void OnAdDismiss() override;
    void OnAdShowFailed(int32_t code, const std::string& message) override;

   private:
    callback_context c_;
  };

  class BannerAdCallback : public ad_banner_load_listener {
   public:
    explicit BannerAdCallback(callback_context c) : c_(std::move(c)) {}
    void OnError(int32_t code, const std::string& message) override;
    void OnBannerAdLoad(const ad_banner& ad) override;
    void OnWaterfallRitFillFail(const std::string& info) override;

   private:
    callback_context c_;
  };

  class BannerAdInteractionCallback : public ad_banner_interaction_listener {
   public:
    explicit BannerAdInteractionCallback(callback_context c) : c_(std::move(c)) {}
    void OnAdShow() override;
    void OnAdClicked() override;
    void OnAdDismiss() override;

   private:
    callback_context c_;
  };

  const char* type_name() const override { return "ad_sdk_manager"; }
  void reflect(platform::reflector& r) override;

  // The manager of the running scene, or a new one on an object "ad_sdk_manager" in it.
  static ad_sdk_manager& find_or_create(platform::engine& e);
  // The log tag followed by "...": the start of every log line.
  static std::string log_prefix();

  void LoadNormalRewardAdV();
  void LoadRewardAd(const std::string& unitID, bool getExpress);
  void ShowRewardAd();
  void LoadInterstitalAd(bool flag);
  void ShowInterstitalAd();
  void LoadBannerAd();
  ad_video_option getRewardVideoOption(bool muted);
  ad_video_option getFullVideoOrFeedVideoOption(bool flag, bool muted);
  // Opens the main menu, then removes the SDK's helper objects.
  void ReturnMainScene();

  // For game code (the revive panel): shows a rewarded video, loading one first when none is
  // cached, and calls `done` exactly once on the main thread, on a later frame:
  //   done(true)  the video was watched and the reward check said yes (after the ad closed);
  //   done(false) anything else: load error, show or render failure, playback error, skipped,
  //               failed or negative reward check, or another request still running.
  // Granting the reward is the caller's business; nothing is granted here.
  void show_rewarded(std::function<void(bool rewarded)> done);
  bool rewarded_request_running() const { return static_cast<bool>(request_); }

  // Events of the rewarded request, reported by the callback objects.
  void request_cached(uint32_t request);
  void request_verified(uint32_t request, bool ok);
  void request_ended(uint32_t request, bool closed_normally);

 private:
  ad_sdk& sdk();
  callback_context context(uint32_t request);
  void load_reward(const std::string& unit_id, bool express, uint32_t request);
  bool show_reward(uint32_t request);

  std::function<void(bool)> request_;
  uint32_t request_id_ = 0;
  uint32_t last_request_id_ = 0;
  bool request_waits_for_cache_ = false;
  bool request_verified_ = false;
};
