#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.hpp"

namespace fs = std::filesystem;

namespace {

struct run_result {
  int exit_code = -1;
  std::string err;
};

// Runs `binary --headless --script -` on an empty script (the start-up asset check, the first
// scene, the end) with `env` before it; stderr is captured.
run_result run_copy(const fs::path& binary, const fs::path& data, const std::string& env) {
  const fs::path err = data / "stderr.txt";
  const std::string cmd = "env -u RINGFALL_ASSETS_DIR " + env + " " + binary.string() + " --headless --script - " +
                          "--data-dir " + (data / "save").string() + " < /dev/null > /dev/null 2> " + err.string();
  const int status = std::system(cmd.c_str());
  run_result r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* f = std::fopen(err.c_str(), "r")) {
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) r.err.append(buf.data(), n);
    std::fclose(f);
  }
  return r;
}

// The game copied into <prefix>/games with its assets in <prefix>/share/ringfall/assets, as the
// package installs it.
class installed_layout_test : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_ = fs::temp_directory_path() / ("rf_installed_" + std::to_string(::getpid()));
    fs::remove_all(prefix_);
    fs::create_directories(prefix_ / "games");
    fs::create_directories(prefix_ / "share" / "ringfall");
    fs::copy_file(RINGFALL_BINARY, binary());
    fs::copy(platform::files::assets_path(), assets(), fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(prefix_); }
  fs::path binary() const { return prefix_ / "games" / "ringfall"; }
  fs::path assets() const { return prefix_ / "share" / "ringfall" / "assets"; }
  fs::path prefix_;
};

TEST_F(installed_layout_test, the_copy_starts_on_the_assets_beside_its_folder) {
  const run_result r = run_copy(binary(), prefix_, "");
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

// A text table missing from the installed assets shows that these are the ones read, not the
// source tree's that the build knows of; RINGFALL_ASSETS_DIR still wins over them.
TEST_F(installed_layout_test, the_installed_assets_come_before_the_build_folder_and_the_variable_before_both) {
  fs::remove(assets() / "text" / "zh.txt");
  const run_result installed = run_copy(binary(), prefix_, "");
  EXPECT_EQ(installed.exit_code, 2);
  EXPECT_NE(installed.err.find((assets() / "text" / "zh.txt").string()), std::string::npos) << installed.err;
  const run_result overridden =
      run_copy(binary(), prefix_, "RINGFALL_ASSETS_DIR=" + platform::files::assets_path().string());
  EXPECT_EQ(overridden.exit_code, 0) << overridden.err;
}

// Without the share folder beside it, the copy falls back to the build's own assets.
TEST_F(installed_layout_test, a_copy_without_installed_assets_uses_the_build_folders) {
  fs::remove_all(prefix_ / "share");
  const run_result r = run_copy(binary(), prefix_, "");
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

}  // namespace
