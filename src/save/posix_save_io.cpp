#include "save/posix_save_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

}  // namespace

std::error_code posix_save_io::read_all(const std::filesystem::path& p, std::string& out) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return last_error();
  out.clear();
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::error_code ec = last_error();
      ::close(fd);
      return ec;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return {};
}

std::error_code posix_save_io::open(const std::filesystem::path& p, handle& out) {
  out = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return out < 0 ? last_error() : std::error_code{};
}

std::error_code posix_save_io::write(handle h, const char* data, std::size_t size, std::size_t& written) {
  written = 0;
  for (;;) {
    const ssize_t n = ::write(h, data, size);
    if (n >= 0) {
      written = static_cast<std::size_t>(n);
      return {};
    }
    if (errno != EINTR) return last_error();
  }
}

std::error_code posix_save_io::flush(handle h) { return ::fsync(h) == 0 ? std::error_code{} : last_error(); }

std::error_code posix_save_io::close(handle h) { return ::close(h) == 0 ? std::error_code{} : last_error(); }

std::error_code posix_save_io::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? std::error_code{} : last_error();
}

std::error_code posix_save_io::remove(const std::filesystem::path& p) {
  return ::unlink(p.c_str()) == 0 ? std::error_code{} : last_error();
}

std::error_code posix_save_io::flush_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return last_error();
  const std::error_code ec = ::fsync(fd) == 0 ? std::error_code{} : last_error();
  ::close(fd);
  return ec;
}
