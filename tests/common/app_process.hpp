#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

// Runs the built game binary with arguments and captures stdout (stderr goes to a file).
struct process_result {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// The fields of behaviour `type` in a console `dump` result (null when the object has none).
inline nlohmann::json behaviour_of(const nlohmann::json& dump, const char* type) {
  return dump.value("behaviours", nlohmann::json::object()).value(type, nlohmann::json());
}

inline process_result run_ringfall(const std::string& args, const std::string& stdin_text = "") {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("rf_app_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path in = dir / "stdin.txt", err = dir / "stderr.txt";
  {
    FILE* f = std::fopen(in.c_str(), "w");
    std::fputs(stdin_text.c_str(), f);
    std::fclose(f);
  }
  std::string cmd = std::string(RINGFALL_BINARY) + " " + args + " < " + in.string() + " 2> " + err.string();
  process_result r;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = pclose(p);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  FILE* e = std::fopen(err.c_str(), "r");
  if (e) {
    while ((n = std::fread(buf.data(), 1, buf.size(), e)) > 0) r.err.append(buf.data(), n);
    std::fclose(e);
  }
  fs::remove_all(dir);
  return r;
}

// The automation console of the game binary, driven one command at a time: each line sent is
// answered by one JSON line, so a test can read a result before it decides the next command.
class console_process {
 public:
  // `args` come after "--headless --script -" (for example "--data-dir DIR").
  explicit console_process(const std::vector<std::string>& args, double reply_timeout_s = 60)
      : timeout_ms_(static_cast<int>(reply_timeout_s * 1000)) {
    ::signal(SIGPIPE, SIG_IGN);  // a child that died must fail the test, not kill it
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
    err_path_ = std::filesystem::temp_directory_path() / ("rf_console_err_" + std::to_string(::getpid()) + "_" +
                                                          std::to_string(reinterpret_cast<uintptr_t>(this)));
    // Everything the child needs is made before the fork.
    std::vector<std::string> all = {RINGFALL_BINARY, "--headless", "--script", "-"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string err = err_path_.string();
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (e >= 0) ::dup2(e, 2);
      ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_child_ = in[1];
    from_child_ = out[0];
  }
  console_process(const console_process&) = delete;
  console_process& operator=(const console_process&) = delete;
  ~console_process() {
    finish();
    std::error_code ec;
    std::filesystem::remove(err_path_, ec);
  }

  // Sends one command and returns its result; {"ok": false, "error": "..."} when no answer came.
  nlohmann::json send(const std::string& line) {
    std::string l = line + "\n";
    if (to_child_ < 0 || ::write(to_child_, l.data(), l.size()) != static_cast<ssize_t>(l.size()))
      return failure("the console does not take input (" + line + ")");
    std::string reply;
    if (!read_line(reply)) {
      silent_ = true;
      return failure("no answer to '" + line + "'; stderr: " + stderr_text());
    }
    try {
      return nlohmann::json::parse(reply);
    } catch (const std::exception&) { return failure("not JSON: " + reply); }
  }

  // Closes the console's input and returns its exit code.
  int finish() {
    if (pid_ <= 0) return exit_code_;
    if (to_child_ >= 0) ::close(to_child_);
    to_child_ = -1;
    if (silent_) ::kill(pid_, SIGKILL);  // it stopped answering: do not wait for it
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    if (from_child_ >= 0) ::close(from_child_);
    from_child_ = -1;
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exit_code_;
  }

  std::string stderr_text() const {
    std::string s;
    if (FILE* f = std::fopen(err_path_.c_str(), "r")) {
      std::array<char, 4096> buf{};
      size_t n;
      while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) s.append(buf.data(), n);
      std::fclose(f);
    }
    return s;
  }

 private:
  static nlohmann::json failure(const std::string& why) { return {{"ok", false}, {"error", why}}; }

  bool read_line(std::string& line) {
    while (true) {
      auto nl = pending_.find('\n');
      if (nl != std::string::npos) {
        line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        return true;
      }
      pollfd p{from_child_, POLLIN, 0};
      if (from_child_ < 0 || ::poll(&p, 1, timeout_ms_) <= 0) return false;
      std::array<char, 4096> buf{};
      ssize_t n = ::read(from_child_, buf.data(), buf.size());
      if (n <= 0) return false;
      pending_.append(buf.data(), static_cast<size_t>(n));
    }
  }

  pid_t pid_ = 0;
  int to_child_ = -1, from_child_ = -1;
  int timeout_ms_;
  int exit_code_ = -1;
  bool silent_ = false;
  std::string pending_;
  std::filesystem::path err_path_;
};
