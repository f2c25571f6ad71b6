#pragma once
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

// A fresh folder under the system's temporary folder, removed when the job ends (the autoplay
// jobs' data folder unless one is given).
struct temp_folder {
  std::filesystem::path path;
  temp_folder() {
    std::random_device rd;
    for (int i = 0; i < 100 && path.empty(); ++i) {
      std::filesystem::path p = std::filesystem::temp_directory_path() / ("ringfall-autoplay-" + std::to_string(rd()));
      if (std::filesystem::create_directory(p)) path = p;
    }
    if (path.empty()) throw std::runtime_error("cannot make a temporary data folder");
  }
  ~temp_folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;
};
