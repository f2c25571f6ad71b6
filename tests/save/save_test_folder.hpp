#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include "../common/test_files.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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
    sandbox_.emplace("ringfall_save_");  // the store's warnings are expected here: no echo
    root_ = sandbox_->root();
  }

  void TearDown() override {
    save_io::set_instance(nullptr);
    sandbox_.reset();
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
  std::vector<std::string> listing() const { return test_files::sorted_names(game_data()); }

  std::optional<test_files::game_sandbox> sandbox_;
  std::filesystem::path root_;
};
