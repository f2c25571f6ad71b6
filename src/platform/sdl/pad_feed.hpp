#pragma once
#include <string>
#include <vector>

#include "platform/sdl/virtual_controller.hpp"

namespace platform::sdl {

// A gamepad played from a file, for plays of the game in a window without a device
// (tools/gamepad_play.sh): a virtual controller whose buttons, sticks and triggers follow the lines
// appended to the file, read once a frame. A line is one of
//   press NAME | release NAME | tap NAME     a button (a b x y back start dpup dpdown dpleft dpright
//                                            leftshoulder rightshoulder ...; a tap lets go three frames on)
//   stick left|right X Y                     a stick tilted to X, Y (-1 to 1, y up)
//   trigger left|right on|off
// A line that is none of these is logged and skipped.
class pad_feed {
 public:
  pad_feed() = default;
  ~pad_feed() { close(); }
  pad_feed(const pad_feed&) = delete;
  pad_feed& operator=(const pad_feed&) = delete;

  bool open(const std::string& path, std::string& error);
  void close();
  bool is_open() const { return fd_ >= 0; }
  // Reads what was appended since the last call and sets the controller by it.
  void poll();
  // Applies one line (what poll does with each).
  bool apply(const std::string& line);

 private:
  struct pending_release {
    int button;
    int frames_left;
  };
  int fd_ = -1;
  std::string partial_;  // the start of a line whose end has not come yet
  std::vector<pending_release> taps_;
  virtual_controller pad_;
};

}  // namespace platform::sdl
