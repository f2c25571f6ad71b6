/*
 * Lets the app tests run the game binary through the shell, feeding it text on stdin and returning
 * its exit code, stdout and stderr.
 */
#pragma once
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

// Runs the built game binary with arguments and captures stdout (stderr goes to a file).
struct process_result {
  int exit_code = -1;
  std::string out;
  std::string err;
};

inline process_result run_ringfall(const std::string& args, const std::string& stdin_text = "") {
  namespace fs = std::filesystem;
  // Named by process id, so test processes running side by side do not share files; calls within
  // one process reuse the name and must not overlap.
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
  // A run ended by a signal has no exit code and reports -1.
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  FILE* e = std::fopen(err.c_str(), "r");
  if (e) {
    while ((n = std::fread(buf.data(), 1, buf.size(), e)) > 0) r.err.append(buf.data(), n);
    std::fclose(e);
  }
  fs::remove_all(dir);
  return r;
}
