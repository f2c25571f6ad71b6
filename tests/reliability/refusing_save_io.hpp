#pragma once
#include <string>
#include <system_error>

#include "save/posix_save_io.hpp"

// The real file operations on a data folder that takes no more writes: a read-only folder refuses
// to create the temporary file, a full one fails the first write. Reads go through, so the old
// files can still be loaded. (Tests run as root, whom a chmod does not stop.)
class refusing_save_io : public posix_save_io {
 public:
  enum class step { open, write };

  refusing_save_io(std::errc error, step at) : error_(std::make_error_code(error)), at_(at) {}

  int refused = 0;  // writes turned away so far

  std::error_code create_temp(const std::filesystem::path& target, handle& out,
                              std::filesystem::path& created) override {
    if (at_ == step::open) return refuse();
    return posix_save_io::create_temp(target, out, created);
  }
  std::error_code write(handle h, const char* data, std::size_t size, std::size_t& written) override {
    if (at_ == step::write) return refuse();
    return posix_save_io::write(h, data, size, written);
  }
  std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (at_ == step::open) return refuse();
    return posix_save_io::rename(from, to);
  }

 private:
  std::error_code refuse() {
    ++refused;
    return error_;
  }

  std::error_code error_;
  step at_;
};
