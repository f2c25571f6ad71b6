// The pad feed plays a virtual gamepad from the lines appended to a file: its buttons, sticks and
// trigger reach the input state as a real pad's would. Needs the SDL frontend.
#if RINGFALL_HAVE_SDL
#include <gtest/gtest.h>

#include <fstream>

#include "platform/log.hpp"
#include "sdl_fixture.hpp"

using namespace platform;

namespace {
class pad_feed_test : public sdl_fixture {
 protected:
  void SetUp() override {
    feed_ = (temp_dir() / "pad.txt").string();
    std::ofstream(feed_).close();
    sdl::sdl_frontend::options o;
    o.pad_feed = feed_;
    open(o);
  }
  void say(const std::string& line) { std::ofstream(feed_, std::ios::app) << line << "\n"; }
  // The input state as the engine reads it at the start of the next frame.
  input_state& next() {
    in_.end_frame();
    front.sample_input(world, in_);
    return in_;
  }
  std::string feed_;
  input_state in_;
};
}  // namespace

TEST_F(pad_feed_test, lines_of_the_file_press_buttons_tilt_sticks_and_pull_the_trigger) {
  EXPECT_TRUE(next().pad_connected);
  say("press start");
  EXPECT_TRUE(next().get_key_down("pause"));
  say("release start");
  EXPECT_FALSE(next().get_key("pause"));
  say("tap a");
  EXPECT_TRUE(next().get_key_down("pad_a"));
  EXPECT_TRUE(next().get_key("pad_a")) << "a tap holds for a few frames";
  next();
  EXPECT_FALSE(next().get_key("pad_a")) << "then lets go";
  say("stick left 1 0");
  say("trigger right on");
  input_state& in = next();
  EXPECT_NEAR(in.pad_left.x, 1, 1e-3f);
  EXPECT_TRUE(in.pad_fire);
  say("stick left 0 0");
  say("trigger right off");
  EXPECT_FALSE(next().pad_fire);
  // A line that is no command is said in the log and skipped; the next one still works.
  int warnings = 0;
  const int token = log::subscribe([&](const log_message& m) { warnings += m.type == log_type::warning; });
  say("jump high");
  say("press b");
  EXPECT_TRUE(next().get_key_down("pad_b"));
  log::unsubscribe(token);
  EXPECT_EQ(warnings, 1);
}

TEST_F(pad_feed_test, a_feed_that_cannot_be_read_stops_the_start_with_a_reason) {
  sdl::sdl_frontend other;
  sdl::sdl_frontend::options o;
  o.offscreen = true;
  o.pad_feed = (temp_dir() / "missing" / "pad.txt").string();
  std::string error;
  EXPECT_FALSE(other.open(o, error));
  EXPECT_NE(error.find("cannot read the pad feed"), std::string::npos) << error;
}
#endif
