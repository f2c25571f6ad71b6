/*
 * Declares the POSIX form of the save_io operations, and save_io::instance() hands out one static
 * object of it while no other is installed. A replacement passes through create_temp, write,
 * flush, close and rename, with flush_folder last.
 */
#pragma once
#include "save/save_io.hpp"

// The save store's file operations on a POSIX system (Linux, Android).
class posix_save_io : public save_io {
 public:
  std::error_code read_all(const std::filesystem::path& p, std::string& out, std::size_t max_size) override;
  std::error_code create_temp(const std::filesystem::path& target, handle& out,
                              std::filesystem::path& created) override;
  std::error_code write(handle h, const char* data, std::size_t size, std::size_t& written) override;
  std::error_code flush(handle h) override;
  std::error_code close(handle h) override;
  std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  std::error_code remove(const std::filesystem::path& p) override;
  std::error_code flush_folder(const std::filesystem::path& folder) override;
};
