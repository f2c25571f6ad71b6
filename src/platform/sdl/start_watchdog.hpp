#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace platform::sdl {

// Ends the process with one line on stderr and exit code 2 unless it is disarmed in time: a window
// start that a display holds up (a connection it never answers, a window it never maps, a first
// frame that never comes) cannot leave the player with a process that shows nothing and says
// nothing. Disarmed (or destroyed) before the time is up, it does nothing.
class start_watchdog {
 public:
  start_watchdog(double seconds, std::string line);
  ~start_watchdog();
  start_watchdog(const start_watchdog&) = delete;
  start_watchdog& operator=(const start_watchdog&) = delete;
  void disarm();
  bool armed() const;

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  bool disarmed_ = false;
  std::string line_;
  std::thread thread_;
};

}  // namespace platform::sdl
