/*
 * Exercises the ad manager against a scriptable SDK inside a simulated engine that the tests
 * advance frame by frame. Some tests go through the manager: a load call sends a request, later
 * frames bring the callbacks, and these set the static load flags that the show calls depend on.
 * Others build the listener objects by hand and call them directly, so the log lines, toasts and
 * flag changes of a single callback can be checked alone. Outcomes are read from the SDK's show
 * counters and recorded slots, from the toast history and from a log capture. The last two tests
 * cover leaving for the menu scene, with and without such a scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "shell/ad_sdk.hpp"
#include "shell/ad_sdk_manager.hpp"
#include "shell_fixture.hpp"

namespace {

using platform::log_type;

class ad_manager_test : public shell_fixture {
 protected:
  // Neither pointer is owned here: both are looked up through the world, and a test that loads
  // another scene has to look them up again.
  ad_sdk_manager* manager = nullptr;
  ad_sdk* sdk = nullptr;

  void SetUp() override {
    shell_fixture::SetUp();
    // The three unit ids differ only in their last digit, so a request that used the wrong setting
    // would fail the exact comparisons in the request test.
    set_setting([](platform::app_settings& s) {
      s.log_tag = "TAG";
      s.ad_rewarded_unit_id = "901121365";
      s.ad_interstitial_unit_id = "901121366";
      s.ad_banner_unit_id = "901121367";
    });
    manager = &ad_sdk_manager::find_or_create(*world);
    sdk = &ad_sdk::obtain(*world);
  }

  const std::vector<std::string>& toasts() const { return sdk->toast_manager->history(); }
  // The empty check is needed because back() on an empty vector is undefined. A test that expects
  // a toast then gets a failed comparison with an empty string.
  std::string last_toast() const { return toasts().empty() ? std::string{} : toasts().back(); }

  // Brings the manager to the state in which a rewarded show is allowed; two frames are enough for
  // the cached callback to arrive. A failed ASSERT here returns from this helper only, so the
  // calling test would still run on.
  void load_and_cache() {
    manager->LoadNormalRewardAdV();
    frames(2);
    ASSERT_TRUE(ad_sdk_manager::rewardVideoAdLoadSuccess);
  }
};

TEST_F(ad_manager_test, show_before_load_only_asks_to_load_first) {
  // Nothing has been loaded, so both show calls must stop before the SDK: the counters stay at 0
  // and the user only gets a message.
  log_capture log;
  manager->ShowRewardAd();
  EXPECT_EQ(sdk->reward_shows, 0);
  EXPECT_EQ(last_toast(), "请先加载广告或等广告加载完成");
  EXPECT_TRUE(log.has("TAG...请先加载广告或等广告加载完成", log_type::info));

  manager->ShowInterstitalAd();
  EXPECT_EQ(sdk->interstitial_shows, 0);
  // This text is not the rewarded one: it has 等待 where that has 等, so the two strings can't be
  // merged without failing a test.
  EXPECT_EQ(last_toast(), "请先加载广告或等待广告加载完成");
}

TEST_F(ad_manager_test, second_show_after_one_load_is_refused) {
  load_and_cache();
  manager->ShowRewardAd();
  EXPECT_EQ(sdk->reward_shows, 1);
  // Checked with no frame in between: the show call itself uses up the loaded ad. That is why a
  // second press in the same frame is already refused and the counter stays at 1.
  EXPECT_FALSE(ad_sdk_manager::rewardVideoAdLoadSuccess);
  manager->ShowRewardAd();
  EXPECT_EQ(sdk->reward_shows, 1);
  EXPECT_EQ(last_toast(), "请先加载广告或等广告加载完成");
  // A fresh load makes the next show possible again.
  frames(3);
  load_and_cache();
  manager->ShowRewardAd();
  EXPECT_EQ(sdk->reward_shows, 2);
}

TEST_F(ad_manager_test, rewarded_video_plays_through_with_its_log_lines_and_toasts) {
  log_capture log;
  // The three values come back in this order as adnType, ecpm and ritID in the "Best
  // RewardVideoAd" line below, which also has two spaces before ritID.
  sdk->script.shown = {"pangle", "12.5", "945000001"};
  load_and_cache();
  manager->ShowRewardAd();
  frames(3);
  EXPECT_TRUE(log.has("TAG...Load NormalReward Vertical", log_type::info));
  EXPECT_TRUE(log.has("TAG...OnRewardVideoAdLoad", log_type::info));
  EXPECT_TRUE(log.has("TAG...OnRewardVideoCached", log_type::info));
  EXPECT_TRUE(log.has("TAG...expressRewardAd show", log_type::info));
  EXPECT_TRUE(log.has("TAG...Best RewardVideoAd adnType:pangle, ecpm:12.5,  ritID:945000001", log_type::info));
  EXPECT_TRUE(log.has("TAG...verify:True", log_type::info));
  // Compares the whole history, so a missing, extra or reordered toast fails. The "Load
  // NormalReward Vertical" and "Best RewardVideoAd" lines are logged but have no toast.
  EXPECT_EQ(toasts(), (std::vector<std::string>{"OnRewardVideoAdLoad", "OnRewardVideoCached", "expressRewardAd show",
                                                "expressRewardAd complete", "verify:True", "expressRewardAd close"}));
  EXPECT_FALSE(ad_sdk_manager::rewardVideoAdLoadSuccess);
}

TEST_F(ad_manager_test, negative_reward_check_only_logs_and_toasts) {
  log_capture log;
  sdk->script.reward_verify = false;
  load_and_cache();
  manager->ShowRewardAd();
  frames(3);
  EXPECT_TRUE(log.has("TAG...verify:False", log_type::info));
  // Searches the whole history instead of using last_toast(), because the video goes on to its
  // close after the check and later toasts may follow this one.
  EXPECT_NE(std::find(toasts().begin(), toasts().end(), "verify:False"), toasts().end());
  // A negative check is a normal outcome of a video, so no line of the whole run may be logged as
  // an error.
  for (auto& m : log.lines) EXPECT_NE(m.type, log_type::error) << m.text;
}

// Each callback: what it logs (after the tag), at which level, and what it toasts.
TEST_F(ad_manager_test, callbacks_log_and_toast_as_listed) {
  // Nothing was shown yet: the SDK reports its defaults for the shown ad.
  ad_sdk_manager::callback_context ctx{manager, sdk, 0};
  // The listeners are called directly and no frame runs during the cases, so whatever is logged or
  // toasted comes from the one call under test.
  ad_sdk_manager::RewardVideoAdListener load(ctx);
  ad_sdk_manager::RewardAdInteractionListener play(ctx);
  ad_sdk_manager::InterstitialAdCallback iload(ctx);
  ad_sdk_manager::InterstitialAdInteractionCallback iplay(ctx);
  ad_sdk_manager::BannerAdCallback bload(ctx);
  ad_sdk_manager::BannerAdInteractionCallback bplay(ctx);
  // One row per callback. An empty toast means that the history must not grow at all, not that an
  // empty message is shown.
  struct callback_case {
    const char* name;
    std::function<void()> call;
    std::vector<std::string> logs;  // without the tag
    // Applies to the first log line only; a second line, as in the two "shown" cases, is expected
    // at info level.
    log_type level;
    std::optional<std::string> toast;
  };
  const std::vector<callback_case> cases{
      {"reward load error",
       [&] { load.OnError(40001, "no fill"); },
       {"OnRewardVideoAdLoadError-- code : 40001--message : no fill"},
       log_type::error,
       "OnRewardVideoAdLoadError-- code : 40001--message : no fill"},
      {"render fail",
       [&] { play.OnViewRenderFail(7, "bad"); },
       {"code : 7--message = bad"},
       log_type::info,
       "code : 7--message = bad"},
      {"verify fail", [&] { play.OnRewardVerifyFail(); }, {"OnRewardVerifyFail"}, log_type::info, "OnRewardVerifyFail"},
      {"bar click",
       [&] { play.OnAdVideoBarClick(); },
       {"expressRewardAd bar click"},
       log_type::info,
       "expressRewardAd bar click"},
      {"video error",
       [&] { play.OnVideoError(3, "decoder"); },
       {"play error code:3,errMsg:decoder"},
       log_type::error,
       "TAG...play error code:3,errMsg:decoder"},
      {"skipped",
       [&] { play.OnSkippedVideo(); },
       {"expressrewardAd OnSkippedVideo for Android"},
       log_type::info,
       "expressrewardAd OnSkippedVideo for Android"},
      {"reward fill fail",
       [&] { load.OnWaterfallRitFillFail("rit 5"); },
       {"fillFailMessageInfo:rit 5"},
       log_type::info,
       std::nullopt},
      {"reward show failed",
       [&] { play.OnAdShowFailed(9, "busy"); },
       {"OnAdShowFailed Errcode:9, errMsg:busy"},
       log_type::info,
       std::nullopt},
      {"interstitial load error",
       [&] { iload.OnError(2, "x"); },
       {"OnError-- code : 2--message : x"},
       log_type::error,
       "OnError-- code : 2--message : x"},
      {"interstitial loaded",
       [&] { iload.OnInterstitialAdLoad(); },
       {"OnInterstitialAdLoad"},
       log_type::info,
       "OnInterstitialAdLoad"},
      {"interstitial shown",
       [&] { iplay.OnAdShow(); },
       {"InterstitialAd OnAdShow", "Best InterstitialAd adnType:local, ecpm:0,  ritID:0"},
       log_type::info,
       "InterstitialAd OnAdShow"},
      {"interstitial clicked",
       [&] { iplay.OnAdClicked(); },
       {"InterstitialAd click"},
       log_type::info,
       "InterstitialAd click"},
      {"interstitial dismissed",
       [&] { iplay.OnAdDismiss(); },
       {"InterstitialAd OnAdDismiss"},
       log_type::info,
       "InterstitialAd OnAdDismiss"},
      {"interstitial show failed",
       [&] { iplay.OnAdShowFailed(1, "y"); },
       {"OnAdShowFailed Errcode:1, errMsg:y"},
       log_type::info,
       std::nullopt},
      {"banner load error",
       [&] { bload.OnError(5, "z"); },
       {"OnError-- code : 5--message : z"},
       log_type::error,
       "OnError-- code : 5--message : z"},
      {"banner loaded",
       [&] { bload.OnBannerAdLoad(ad_banner{"b"}); },
       {"OnBannerAdLoad"},
       log_type::info,
       "OnBannerAdLoad"},
      {"banner fill fail",
       [&] { bload.OnWaterfallRitFillFail("w"); },
       {"fillFailMessageInfo:w"},
       log_type::info,
       std::nullopt},
      {"banner shown",
       [&] { bplay.OnAdShow(); },
       {"BannerAd OnAdShow", "Best BannerAd adnType:local, ecpm:0,  ritID:0"},
       log_type::info,
       "BannerAd OnAdShow"},
      {"banner clicked",
       [&] { bplay.OnAdClicked(); },
       {"BannerAd OnAdClicked"},
       log_type::info,
       "BannerAd OnAdClicked"},
      {"banner dismissed",
       [&] { bplay.OnAdDismiss(); },
       {"BannerAd OnAdDismiss"},
       log_type::info,
       "BannerAd OnAdDismiss"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The toast history keeps growing from case to case, so a case is judged by how much it adds
    // and not by the total.
    size_t toasts_before = toasts().size();
    // Made anew for each case, so that the line count below covers this callback alone.
    log_capture log;
    c.call();
    // Has to be an ASSERT, since the loop indexes log.lines by the expected count. For
    // "interstitial shown" that is two lines: the show message, then the "Best InterstitialAd"
    // line with the default values.
    ASSERT_EQ(log.lines.size(), c.logs.size());
    for (size_t i = 0; i < c.logs.size(); ++i) {
      EXPECT_EQ(log.lines[i].text, "TAG..." + c.logs[i]);
      EXPECT_EQ(log.lines[i].type, i == 0 ? c.level : log_type::info);
    }
    if (c.toast) {
      ASSERT_EQ(toasts().size(), toasts_before + 1);
      // The tag is not added here as it is for the logs. Only the "video error" case has it in its
      // toast, and there the table spells it out.
      EXPECT_EQ(last_toast(), *c.toast);
    } else {
      EXPECT_EQ(toasts().size(), toasts_before);
    }
  }
}

// Steps through the rewarded flag by hand, callback by callback, and then takes the interstitial
// flag through a full load and show.
TEST_F(ad_manager_test, load_flags_follow_the_callbacks) {
  ad_sdk_manager::callback_context ctx{manager, sdk, 0};
  ad_sdk_manager::RewardVideoAdListener load(ctx);
  ad_sdk_manager::RewardAdInteractionListener play(ctx);
  load.OnRewardVideoAdLoad();
  EXPECT_FALSE(ad_sdk_manager::rewardVideoAdLoadSuccess);  // loaded is not yet cached
  load.OnRewardVideoAdCached();
  EXPECT_TRUE(ad_sdk_manager::rewardVideoAdLoadSuccess);
  play.OnAdShow();
  EXPECT_FALSE(ad_sdk_manager::rewardVideoAdLoadSuccess);
  // Sets the flag again so that the close is seen to clear it by itself; after OnAdShow it was
  // already false.
  load.OnRewardVideoAdCached();
  play.OnAdClose();
  EXPECT_FALSE(ad_sdk_manager::rewardVideoAdLoadSuccess);

  log_capture log;
  // Must be set before the show, since the "Best InterstitialAd" line checked below reports these
  // values.
  sdk->script.shown = {"gdt", "3", "77"};
  manager->LoadInterstitalAd(true);
  frames(2);
  EXPECT_TRUE(ad_sdk_manager::interstitialAdLoadSuccess);
  manager->ShowInterstitalAd();
  EXPECT_EQ(sdk->interstitial_shows, 1);
  frames(2);
  // Looked at after the frames in which the dismissal is delivered, unlike the rewarded flag,
  // which another test expects to be false as soon as the show call returns.
  EXPECT_FALSE(ad_sdk_manager::interstitialAdLoadSuccess);
  EXPECT_TRUE(log.has("TAG...Best InterstitialAd adnType:gdt, ecpm:3,  ritID:77", log_type::info));
  EXPECT_TRUE(log.has("TAG...InterstitialAd OnAdDismiss", log_type::info));
  manager->ShowInterstitalAd();  // shown once per load
  EXPECT_EQ(sdk->interstitial_shows, 1);
}

TEST_F(ad_manager_test, requests_carry_the_unit_ids_and_settings) {
  manager->LoadNormalRewardAdV();
  // A reference to the SDK's record, not a copy, so these checks have to come before the next
  // reward load replaces the slot.
  const ad_slot& r = sdk->last_reward_slot;
  EXPECT_EQ(r.unit_id, "901121365");
  EXPECT_EQ(r.image_width, 1080);
  EXPECT_EQ(r.image_height, 1920);
  EXPECT_EQ(r.reward_name, "金币");
  EXPECT_EQ(r.reward_amount, 3);
  EXPECT_EQ(r.user_id, "user123");
  EXPECT_EQ(r.media_extra, "media_extra");
  EXPECT_FALSE(r.express);
  EXPECT_TRUE(r.video_option.muted);
  // An id passed in wins over the one from the settings, and the second argument ends up in the
  // slot's express field, which was false for the normal reward load.
  manager->LoadRewardAd("123456789", true);
  EXPECT_EQ(sdk->last_reward_slot.unit_id, "123456789");
  EXPECT_TRUE(sdk->last_reward_slot.express);

  manager->LoadInterstitalAd(true);
  const ad_slot& i = sdk->last_interstitial_slot;
  EXPECT_EQ(i.unit_id, "901121366");
  EXPECT_EQ(i.image_width, 414);
  EXPECT_EQ(i.image_height, 300);
  EXPECT_TRUE(i.v2_templates);
  EXPECT_TRUE(i.video_option.full_video);
  EXPECT_TRUE(i.video_option.use_texture);
  EXPECT_FALSE(i.video_option.muted);

  manager->LoadBannerAd();
  const ad_slot& b = sdk->last_banner_slot;
  EXPECT_EQ(b.unit_id, "901121367");
  EXPECT_EQ(b.refresh_seconds, 10);
  EXPECT_EQ(b.image_width, 320);
  EXPECT_EQ(b.image_height, 150);

  // The slots above could be read straight after the load calls, but a show needs the cached ad,
  // so two frames must pass before it reaches the SDK and its options are recorded.
  frames(2);
  manager->ShowRewardAd();
  EXPECT_EQ(sdk->last_show_options, (ad_show_options{{ad_sdk::show_scene_key, 10}}));
}

// Contract of show_rewarded: the callback runs exactly once, never inside the call itself, and
// gets true only when the video was watched and the reward check was positive.
TEST_F(ad_manager_test, show_rewarded_answers_once_on_a_later_frame) {
  struct request_case {
    const char* name;
    std::function<void(ad_sdk_script&)> script;
    // Loads an ad before the request, so that the path without a new load is covered too.
    bool cached_first;
    bool rewarded;
  };
  const std::vector<request_case> cases{
      {"watched", [](ad_sdk_script&) {}, false, true},
      {"watched from the cache", [](ad_sdk_script&) {}, true, true},
      {"negative check", [](ad_sdk_script& s) { s.reward_verify = false; }, false, false},
      {"check failed", [](ad_sdk_script& s) { s.verify_request_fails = true; }, false, false},
      {"skipped", [](ad_sdk_script& s) { s.skip_video = true; }, false, false},
      {"load error", [](ad_sdk_script& s) { s.load_error_code = 20001; }, false, false},
      {"show failed", [](ad_sdk_script& s) { s.show_fail_code = 4; }, false, false},
      {"render failed", [](ad_sdk_script& s) { s.render_fail_code = 5; }, false, false},
      {"playback error", [](ad_sdk_script& s) { s.video_error_code = 6; }, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case set. The case's own script is applied only after the optional
    // preload, so a scripted failure would hit the request and not load_and_cache().
    sdk->script = {};
    if (c.cached_first) load_and_cache();
    c.script(sdk->script);
    std::vector<bool> answers;
    manager->show_rewarded([&](bool ok) { answers.push_back(ok); });
    // Holds for the cached case as well: callers may rely on their own code after the call running
    // before the answer.
    EXPECT_TRUE(answers.empty()) << "answered inside the call";
    frames(6);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.rewarded);
    EXPECT_FALSE(manager->rewarded_request_running());
    // Two more frames catch a late callback, such as a close following a failure, that would
    // answer the same request a second time.
    frames(2);
    EXPECT_EQ(answers.size(), 1u);
  }
}

// While one request is running, a second is answered with false and doesn't reach the SDK; the
// first goes on undisturbed.
TEST_F(ad_manager_test, show_rewarded_waits_for_the_video_and_refuses_a_second_request) {
  sdk->script.play_seconds = 1.0f;
  std::vector<bool> first, second;
  manager->show_rewarded([&](bool ok) { first.push_back(ok); });
  manager->show_rewarded([&](bool ok) { second.push_back(ok); });
  frames(2);
  // The refusal arrives within two frames, long before the first video ends, and the show counter
  // proves that only one video was started.
  EXPECT_EQ(second, std::vector<bool>{false});
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(sdk->reward_shows, 1);
  frames(20);  // 0.4 s: still playing
  EXPECT_TRUE(first.empty());
  // A frame is 0.02 s, so the one-second video needs 50 frames. With these 40 a total of 62 have
  // passed, about 1.24 s, which leaves room for the load.
  frames(40);
  EXPECT_EQ(first, std::vector<bool>{true});
}

TEST_F(ad_manager_test, return_to_main_opens_the_menu_then_removes_the_sdk_helpers) {
  world->load_scene_now("survivor_scene");
  // Looked up again after the scene change, so that the calls below go to the objects belonging to
  // the world as it is now.
  manager = &ad_sdk_manager::find_or_create(*world);
  sdk = &ad_sdk::obtain(*world);
  // Long enough that the video is still running when the scene is left, so its closing callback is
  // still to come.
  sdk->script.play_seconds = 1.0f;
  load_and_cache();
  manager->ShowRewardAd();
  frames(2);  // the video is playing
  log_capture log;
  manager->ReturnMainScene();
  // Leaving takes effect in the next frame: until then the helper objects can still be found, and
  // the active scene is checked only after it.
  EXPECT_NE(world->find(ad_sdk::dispatcher_name, true), nullptr);  // still there during this frame
  frames(1);
  EXPECT_EQ(world->active_scene_index(), 1);
  for (const char* n : {ad_sdk::dispatcher_name, ad_sdk::toast_manager_name, ad_sdk::orientation_adapter_name})
    EXPECT_EQ(world->find(n, true), nullptr) << n;
  // 100 frames are 2 s, twice the length of the video, so a close that had survived the scene
  // change would have been logged by now.
  frames(100);  // the end of the video queued before leaving is gone with the SDK
  EXPECT_FALSE(log.has("TAG...expressRewardAd close", log_type::info));
}

// Builds its own engine with a single scene, so there is no menu to go to. The call must then
// throw before it removes anything, or the player would stay in the scene without the ad helpers.
TEST(ad_manager_without_menu, return_to_main_keeps_the_helpers_when_the_menu_scene_is_missing) {
  platform::engine world(1);
  world.register_scene({"only", [](platform::engine&) {}});
  world.load_scene_now("only");
  auto& manager = ad_sdk_manager::find_or_create(world);
  ad_sdk::obtain(world);
  EXPECT_THROW(manager.ReturnMainScene(), std::runtime_error);
  // Removal shows only after a frame, as in the test above, so one has to pass before finding the
  // helpers proves that none was queued.
  world.frame(0.02f);
  EXPECT_EQ(world.active_scene_name(), "only");
  EXPECT_NE(world.find(ad_sdk::dispatcher_name, true), nullptr);
  EXPECT_NE(world.find(ad_sdk::toast_manager_name, true), nullptr);
}

}  // namespace
