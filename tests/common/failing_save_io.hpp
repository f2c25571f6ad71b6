#pragma once
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "save/posix_save_io.hpp"

// Real file operations that write one byte per call (so a save makes many write calls; `write_size`
// sets another size) and can fail, or stop dead like a power cut, at one chosen call.
class failing_save_io : public posix_save_io {
 public:
  struct power_cut {};

  int fail_at = -1;        // number of the call that fails (counting open, write, flush, close, rename, remove)
  bool cut_power = false;  // the failing call throws power_cut instead of returning an error
  bool keep_failing = false;
  std::size_t write_size =
      1;  // bytes written per call at most  // every call from fail_at on fails too (a full or read-only folder)
  std::error_code error = std::make_error_code(std::errc::no_space_on_device);
  std::error_code read_error;      // returned by every read when set
  std::error_code folder_error;    // returned by flush_folder when set
  std::error_code rename_error;    // returned by every rename when set
  std::vector<std::string> steps;  // the calls made, in order

  ~failing_save_io() override {
    for (handle h : open_) posix_save_io::close(h);
  }

  std::error_code read_all(const std::filesystem::path& p, std::string& out, std::size_t max_size) override {
    if (read_error) return read_error;
    return posix_save_io::read_all(p, out, max_size);
  }
  std::error_code create_temp(const std::filesystem::path& target, handle& out,
                              std::filesystem::path& created) override {
    if (auto ec = step("open")) return ec;
    auto ec = posix_save_io::create_temp(target, out, created);
    if (!ec) open_.insert(out);
    return ec;
  }
  std::error_code write(handle h, const char* data, std::size_t size, std::size_t& written) override {
    if (auto ec = step("write")) return ec;
    return posix_save_io::write(h, data, std::min(size, write_size), written);
  }
  std::error_code flush(handle h) override {
    if (auto ec = step("flush")) return ec;
    return posix_save_io::flush(h);
  }
  std::error_code close(handle h) override {
    open_.erase(h);
    auto closed = posix_save_io::close(h);
    if (auto ec = step("close")) return ec;
    return closed;
  }
  std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (rename_error) return rename_error;
    if (auto ec = step("rename")) return ec;
    return posix_save_io::rename(from, to);
  }
  std::error_code remove(const std::filesystem::path& p) override {
    if (auto ec = step("remove")) return ec;
    return posix_save_io::remove(p);
  }
  std::error_code flush_folder(const std::filesystem::path& folder) override {
    if (folder_error) return folder_error;
    return posix_save_io::flush_folder(folder);
  }

 private:
  std::error_code step(const char* name) {
    const int n = static_cast<int>(steps.size());
    steps.push_back(name);
    if (fail_at < 0 || n < fail_at || (n > fail_at && !keep_failing)) return {};
    if (cut_power) throw power_cut{};
    return error;
  }

  std::set<handle> open_;
};
