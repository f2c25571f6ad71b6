#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

// The file operations of the save store. The game uses the POSIX one; tests put in their own to make
// any single step fail. Every call reports failure through its return value, never by throwing.
class save_io {
 public:
  using handle = int;

  virtual ~save_io() = default;

  // Reads the whole file. A link is never followed; anything but a regular file is an error, and so is
  // a file larger than `max_size` bytes (std::errc::file_too_large), found out before reading it all.
  virtual std::error_code read_all(const std::filesystem::path& p, std::string& out, std::size_t max_size) = 0;
  // Creates a new empty file for writing next to `target`, under a name no file had
  // ("<target>.tmp.XXXXXX"), never through a link, and tells its path.
  virtual std::error_code create_temp(const std::filesystem::path& target, handle& out,
                                      std::filesystem::path& created) = 0;
  // Writes some of the bytes (at least one on success) and tells how many.
  virtual std::error_code write(handle h, const char* data, std::size_t size, std::size_t& written) = 0;
  // Forces the written bytes onto the storage.
  virtual std::error_code flush(handle h) = 0;
  virtual std::error_code close(handle h) = 0;
  // Replaces `to` with `from` in one step (a link at `to` is replaced, not followed).
  virtual std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual std::error_code remove(const std::filesystem::path& p) = 0;
  // Makes a finished rename or remove in the folder durable.
  virtual std::error_code flush_folder(const std::filesystem::path& folder) = 0;

  // The file operations in use: the POSIX ones unless a test installed its own.
  static save_io& instance();
  // Installs `io` (not owned; nullptr goes back to POSIX).
  static void set_instance(save_io* io);

  // The error of a path that is there but is no regular file (a pipe, a device, a socket).
  static std::error_code not_a_regular_file();
};
