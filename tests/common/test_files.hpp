#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app_settings.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

// File helpers shared by the test fixtures.
namespace test_files {

// A folder under the system's temporary folder named after the running test (and the process),
// so parallel tests never share one. Not created.
inline std::filesystem::path per_test_folder(const std::string& prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + "_" + name);
}

inline std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Names in `folder`, sorted (none when it does not exist).
inline std::vector<std::string> sorted_names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What a game test changes outside its world, put back when it goes: the game's data folder (one
// of the test's own, made empty), the settings, and the log's echo (off meanwhile).
class game_sandbox {
 public:
  explicit game_sandbox(const std::string& prefix) : root_(per_test_folder(prefix)), saved_(platform::settings()) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::files::set_persistent_data_path(root_);
    platform::log::set_echo(false);
  }
  ~game_sandbox() {
    platform::set_settings(saved_);
    platform::files::set_persistent_data_path({});
    platform::log::set_echo(true);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  game_sandbox(const game_sandbox&) = delete;
  game_sandbox& operator=(const game_sandbox&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  platform::app_settings saved_;
};

}  // namespace test_files
