#include "platform/sdl/start_watchdog.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace platform::sdl {

start_watchdog::start_watchdog(double seconds, std::string line) : line_(std::move(line)) {
  thread_ = std::thread([this, seconds] {
    std::unique_lock<std::mutex> lock(m_);
    if (cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return disarmed_; })) return;
    // The main thread is stuck inside the display's calls: nothing but leaving is left to do.
    std::fputs((line_ + "\n").c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(2);
  });
}

start_watchdog::~start_watchdog() {
  disarm();
  if (thread_.joinable()) thread_.join();
}

void start_watchdog::disarm() {
  {
    std::lock_guard<std::mutex> lock(m_);
    disarmed_ = true;
  }
  cv_.notify_all();
}

bool start_watchdog::armed() const {
  std::lock_guard<std::mutex> lock(m_);
  return !disarmed_;
}

}  // namespace platform::sdl
