#pragma once
#include <cstdint>
#include <map>
#include <string>

// The advertising SDK's request records and callback interfaces (the stand-in ad_sdk implements
// the SDK side; the game's ad_sdk_manager implements the callbacks). Callbacks have empty defaults.

// Video playback options, made by the SDK's ad manager.
struct ad_video_option {
  bool muted = true;         // start with the sound off
  bool full_video = false;   // full-screen / feed video option (else the rewarded-video option)
  bool use_texture = false;  // full-screen option's caller flag

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("muted", s.muted);
    f("full_video", s.full_video);
    f("use_texture", s.use_texture);
  }
};

// One ad request, as the SDK's ad-unit builder makes it.
struct ad_slot {
  std::string unit_id;
  int32_t image_width = 0;  // accepted image size, pixels
  int32_t image_height = 0;
  std::string reward_name;  // rewarded video only
  int32_t reward_amount = 0;
  std::string user_id;
  std::string media_extra;
  bool express = false;  // template rendering if the unit has it
  ad_video_option video_option;
  bool v2_templates = false;    // interstitial: second template version where a partner offers it
  int32_t refresh_seconds = 0;  // banner: automatic refresh interval

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("unit_id", s.unit_id);
    f("image_width", s.image_width);
    f("image_height", s.image_height);
    f("reward_name", s.reward_name);
    f("reward_amount", s.reward_amount);
    f("user_id", s.user_id);
    f("media_extra", s.media_extra);
    f("express", s.express);
    f("video_option", s.video_option);
    f("v2_templates", s.v2_templates);
    f("refresh_seconds", s.refresh_seconds);
  }
};

// Show options: SDK key -> value.
using ad_show_options = std::map<std::string, int32_t>;

// What the SDK tells about the ad just shown.
struct ad_shown_info {
  std::string adn_name = "local";  // partner network
  std::string ecpm = "0";          // price
  std::string rit_id = "0";        // partner slot id

  // Calls f(key, field) for every field, in declaration order.
  template <class Self, class F>
  static void visit(Self& s, F&& f) {
    f("adn_name", s.adn_name);
    f("ecpm", s.ecpm);
    f("rit_id", s.rit_id);
  }
};

// A loaded banner.
struct ad_banner {
  std::string unit_id;
};

class ad_reward_video_load_listener {
 public:
  virtual ~ad_reward_video_load_listener() = default;
  virtual void OnError(int32_t /*code*/, const std::string& /*message*/) {}
  virtual void OnRewardVideoAdLoad() {}
  virtual void OnRewardVideoAdCached() {}
  virtual void OnWaterfallRitFillFail(const std::string& /*info*/) {}
};

class ad_reward_interaction_listener {
 public:
  virtual ~ad_reward_interaction_listener() = default;
  virtual void OnAdShow() {}
  virtual void OnViewRenderFail(int32_t /*code*/, const std::string& /*message*/) {}
  virtual void OnAdVideoBarClick() {}
  virtual void OnAdClose() {}
  virtual void OnVideoComplete() {}
  virtual void OnVideoError(int32_t /*code*/, const std::string& /*message*/) {}
  virtual void OnRewardVerify(bool /*ok*/) {}
  virtual void OnRewardVerifyFail() {}
  virtual void OnSkippedVideo() {}
  virtual void OnAdShowFailed(int32_t /*code*/, const std::string& /*message*/) {}
};

class ad_interstitial_load_listener {
 public:
  virtual ~ad_interstitial_load_listener() = default;
  virtual void OnError(int32_t /*code*/, const std::string& /*message*/) {}
  virtual void OnInterstitialAdLoad() {}
  virtual void OnWaterfallRitFillFail(const std::string& /*info*/) {}
};

class ad_interstitial_interaction_listener {
 public:
  virtual ~ad_interstitial_interaction_listener() = default;
  virtual void OnAdShow() {}
  virtual void OnAdClicked() {}
  virtual void OnAdDismiss() {}
  virtual void OnAdShowFailed(int32_t /*code*/, const std::string& /*message*/) {}
};

class ad_banner_load_listener {
 public:
  virtual ~ad_banner_load_listener() = default;
  virtual void OnError(int32_t /*code*/, const std::string& /*message*/) {}
  virtual void OnBannerAdLoad(const ad_banner& /*ad*/) {}
  virtual void OnWaterfallRitFillFail(const std::string& /*info*/) {}
};

class ad_banner_interaction_listener {
 public:
  virtual ~ad_banner_interaction_listener() = default;
  virtual void OnAdShow() {}
  virtual void OnAdClicked() {}
  virtual void OnAdDismiss() {}
};
