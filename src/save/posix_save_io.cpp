/*
 * Offers the single file steps of saving over POSIX calls, with error codes in place of errno.
 * read_all stands alone: open, check, read up to a cap, close. The others are the parts of a
 * replacement: a temporary file is created, written, flushed and closed, then renamed over the
 * target, and the folder is flushed last.
 */
#include "save/posix_save_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Must run straight after the failing call, before another one changes errno.
std::error_code last_error() { return {errno, std::generic_category()}; }

// Examines the open descriptor, not the name, so the file checked is the file read. The type is
// tested before the size, which limits regular files only.
std::error_code check_regular(int fd, std::size_t max_size) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return last_error();
  if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
  if (!S_ISREG(st.st_mode)) return save_io::not_a_regular_file();
  if (static_cast<unsigned long long>(st.st_size) > max_size) return std::make_error_code(std::errc::file_too_large);
  return {};
}

// Reads until the end, or until more than `max_size` bytes came (the file grew since it was measured).
std::error_code read_capped(int fd, std::string& out, std::size_t max_size) {
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) return {};
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    // `out` starts empty and never grows past `max_size`, so the subtraction cannot wrap. With a
    // cap of 10000 and 8192 bytes read, a chunk of 2000 is refused.
    if (static_cast<std::size_t>(n) > max_size - out.size()) return std::make_error_code(std::errc::file_too_large);
    out.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace

std::error_code posix_save_io::read_all(const std::filesystem::path& p, std::string& out, std::size_t max_size) {
  // No link is followed and a pipe planted under the name cannot block the open.
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return last_error();
  out.clear();
  std::error_code ec = check_regular(fd, max_size);
  if (!ec) ec = read_capped(fd, out, max_size);
  ::close(fd);
  // A failure midway hands back no partial text.
  if (ec) out.clear();
  return ec;
}

std::error_code posix_save_io::create_temp(const std::filesystem::path& target, handle& out,
                                           std::filesystem::path& created) {
  // The temporary file sits beside the target, hence on the same file system, which rename needs.
  const std::string pattern = target.string() + ".tmp.XXXXXX";
  // mkostemp puts the real name over the X's, so it needs a writable, zero-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkostemp opens with O_CREAT | O_EXCL: a name that is taken, a link included, is never opened.
  out = ::mkostemp(name.data(), O_CLOEXEC | O_NOFOLLOW);
  if (out < 0) return last_error();
  created = name.data();
  return {};
}

// May write fewer bytes than asked; the caller has to go on from `written`. Only an interrupted
// call is repeated here.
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

// Belongs before the rename: otherwise a crash could leave the final name on a file whose bytes
// never reached the disk.
std::error_code posix_save_io::flush(handle h) { return ::fsync(h) == 0 ? std::error_code{} : last_error(); }

// Not repeated on EINTR: Linux has released the descriptor by then, and a second close could hit
// another file.
std::error_code posix_save_io::close(handle h) { return ::close(h) == 0 ? std::error_code{} : last_error(); }

std::error_code posix_save_io::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 ? std::error_code{} : last_error();
}

std::error_code posix_save_io::remove(const std::filesystem::path& p) {
  return ::unlink(p.c_str()) == 0 ? std::error_code{} : last_error();
}

// A rename changes the folder's entries, so the folder needs its own fsync for the new name to
// outlast a crash.
std::error_code posix_save_io::flush_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return last_error();
  // The error is taken before the close, which could overwrite errno.
  const std::error_code ec = ::fsync(fd) == 0 ? std::error_code{} : last_error();
  ::close(fd);
  return ec;
}
