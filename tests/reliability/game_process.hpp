#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Runs the built game with arguments and a standard input; captures stdout and stderr. `wrapper`
// goes before the game on the command line (`timeout 20`, `env -u DISPLAY`).
struct game_process {
  int exit_code = -1;
  std::string out;
  std::string err;

  static game_process run(const std::string& args, const std::string& stdin_text = "",
                          const std::string& wrapper = "") {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("ringfall_rel_proc_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path in = dir / "stdin.txt", err = dir / "stderr.txt";
    std::ofstream(in) << stdin_text;
    const std::string cmd =
        wrapper + " " + std::string(RINGFALL_BINARY) + " " + args + " < " + in.string() + " 2> " + err.string();
    game_process r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream e(err, std::ios::binary);
    r.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    fs::remove_all(dir);
    return r;
  }
};
