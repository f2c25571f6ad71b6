#pragma once
#include "../common/test_files.hpp"
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app_settings.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "save/save_io.hpp"

// Gives every test its own empty persistent data folder and puts the settings and file operations back.
class save_test_folder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    root_ = std::filesystem::temp_directory_path() / ("ringfall_save_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    platform::files::set_persistent_data_path(root_);
    saved_settings_ = platform::settings();
    platform::log::set_echo(false);  // the store's warnings are expected here
  }

  void TearDown() override {
    save_io::set_instance(nullptr);
    platform::set_settings(saved_settings_);
    platform::files::set_persistent_data_path({});
    platform::log::set_echo(true);
    std::filesystem::remove_all(root_);
  }

  std::filesystem::path game_data() const { return root_ / "game_data"; }
  std::filesystem::path player_file() const { return game_data() / "playerdata.bin"; }
  std::filesystem::path wdata_file() const { return game_data() / "wdata.bin"; }

  static void set_key(const std::string& key) {
    platform::app_settings s = platform::settings();
    s.save_cipher_key = key;
    platform::set_settings(s);
  }

  static std::string read_bytes(const std::filesystem::path& p) { return test_files::read_bytes(p); }
  static void write_bytes(const std::filesystem::path& p, const std::string& b) { test_files::write_bytes(p, b); }

  // Names in the save folder, sorted.
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(game_data())) return names;
    for (const auto& e : std::filesystem::directory_iterator(game_data())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path root_;
  platform::app_settings saved_settings_;
};
