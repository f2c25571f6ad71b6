/*
 * Plays commands from a file on a virtual controller. Between open and close, each poll first
 * counts down the running taps, then reads the new text, cuts it at newlines and hands each whole
 * line to apply. apply drives the controller and queues the releases that later polls carry out.
 */
#include "platform/sdl/pad_feed.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <sstream>

#include "platform/log.hpp"

namespace platform::sdl {

bool pad_feed::open(const std::string& path, std::string& error) {
  close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd_ < 0) {
    error = "cannot read the pad feed " + path;
    return false;
  }
  // A failed attach closes the descriptor again, so is_open is false whenever open returned false.
  if (!pad_.attach(error)) {
    close();
    return false;
  }
  return true;
}

void pad_feed::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pad_.detach();
  partial_.clear();
  taps_.clear();
}

void pad_feed::poll() {
  if (fd_ < 0) return;
  // Counting down comes before reading, so a tap queued in this poll stays at 3; the next polls
  // make it 2, 1, 0 and release it at 0.
  for (auto it = taps_.begin(); it != taps_.end();) {
    if (--it->frames_left > 0) {
      ++it;
      continue;
    }
    pad_.button(static_cast<SDL_GameControllerButton>(it->button), false);
    it = taps_.erase(it);
  }
  char buf[512];
  for (;;) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    // 0 is only the end for now: the descriptor keeps its position, so text appended later is read
    // by a later poll.
    if (n <= 0) break;
    partial_.append(buf, static_cast<size_t>(n));
  }
  for (size_t end = partial_.find('\n'); end != std::string::npos; end = partial_.find('\n')) {
    const std::string line = partial_.substr(0, end);
    partial_.erase(0, end + 1);
    if (!line.empty() && !apply(line)) log::warning("pad feed: '" + line + "' is no pad command");
  }
}

bool pad_feed::apply(const std::string& line) {
  std::istringstream in(line);
  std::string verb, what;
  in >> verb >> what;
  if (verb == "press" || verb == "release" || verb == "tap") {
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(what.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
    pad_.button(b, verb != "release");
    if (verb == "tap") taps_.push_back({b, 3});
    return true;
  }
  if (verb == "stick" && (what == "left" || what == "right")) {
    float x = 0, y = 0;
    if (!(in >> x >> y)) return false;
    pad_.stick(what == "left", x, y);
    return true;
  }
  if (verb == "trigger" && (what == "left" || what == "right")) {
    std::string on;
    in >> on;
    if (on != "on" && on != "off") return false;
    pad_.trigger(what == "left" ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT, on == "on");
    return true;
  }
  return false;
}

}  // namespace platform::sdl
