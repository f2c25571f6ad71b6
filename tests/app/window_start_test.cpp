// The window game against displays that misbehave: within ten seconds it shows its window or ends
// with one line and exit code 2, never hanging without a word. Needs the SDL frontend (the sanitizer
// build has no window game).
#if RINGFALL_HAVE_SDL
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "../common/test_files.hpp"

namespace fs = std::filesystem;

namespace {

// An X display number whose TCP port (6000 + n) this test holds, listening but never answering.
class silent_display {
 public:
  explicit silent_display(bool hang_up) : hang_up_(hang_up) {
    for (int n = 60; n < 100 && fd_ < 0; ++n) {
      const int s = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<uint16_t>(6000 + n));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(s, 4) == 0) {
        fd_ = s;
        number_ = n;
      } else {
        ::close(s);
      }
    }
    // A display that hangs up: every connection is closed as soon as it comes.
    if (fd_ >= 0 && hang_up_)
      closer_ = std::thread([fd = fd_] {
        for (;;) {
          const int c = ::accept(fd, nullptr, nullptr);
          if (c < 0) return;
          ::close(c);
        }
      });
  }
  ~silent_display() {
    if (fd_ >= 0) {
      ::shutdown(fd_, SHUT_RDWR);
      ::close(fd_);
    }
    if (closer_.joinable()) closer_.join();
  }
  bool ok() const { return fd_ >= 0; }
  std::string name() const { return "127.0.0.1:" + std::to_string(number_); }

 private:
  bool hang_up_;
  int fd_ = -1, number_ = 0;
  std::thread closer_;
};

struct window_result {
  bool ended = false;  // by itself, within the wait
  int exit_code = -1;
  double seconds = 0;
  std::string err;
};

// The window game on `display`, given `wait` seconds to end by itself (killed after that).
window_result run_window(const std::string& display, const fs::path& data, double wait) {
  const fs::path err = data / "stderr.txt";
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::FILE* e = std::freopen(err.c_str(), "w", stderr);
    (void)e;
    const std::string dir = data.string();
    ::execl(RINGFALL_BINARY, RINGFALL_BINARY, "--data-dir", dir.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  window_result r;
  int status = 0;
  for (;;) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      r.ended = true;
      r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (r.seconds > wait) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::ifstream in(err);
  r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return r;
}

}  // namespace

TEST(window_start_test, a_display_that_never_answers_or_hangs_up_ends_the_start_with_one_line_and_exit_2) {
  for (bool hang_up : {false, true}) {
    SCOPED_TRACE(hang_up ? "a display that hangs up" : "a display that never answers");
    silent_display display(hang_up);
    ASSERT_TRUE(display.ok()) << "no free display port";
    const fs::path data = test_files::per_test_folder(hang_up ? "rf_win_b_" : "rf_win_a_");
    fs::remove_all(data);
    fs::create_directories(data);
    const window_result r = run_window(display.name(), data, 15);
    EXPECT_TRUE(r.ended) << "still running after " << r.seconds << " s, no window and no word";
    EXPECT_LT(r.seconds, 10.5);
    EXPECT_EQ(r.exit_code, 2);
    const std::string line = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(line.rfind("ringfall: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    fs::remove_all(data);
  }
}
#endif
