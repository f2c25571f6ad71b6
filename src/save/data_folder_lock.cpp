#include "save/data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

std::string system_message(int error) { return std::generic_category().message(error); }

// The lock file, never through a link; read-only when the folder takes no writes but the file is there.
int open_lock_file(const std::filesystem::path& p) {
  const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd >= 0 || (errno != EROFS && errno != EACCES)) return fd;
  return ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

}  // namespace

data_folder_lock::~data_folder_lock() { release(); }

void data_folder_lock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the file drops the lock
  fd_ = -1;
}

data_folder_lock::result data_folder_lock::acquire(const std::filesystem::path& folder, std::string& why) {
  release();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path p = folder / file_name;
  int fd = open_lock_file(p);
  if (fd < 0 && errno == ELOOP && ::unlink(p.c_str()) == 0) fd = open_lock_file(p);  // a planted link goes
  if (fd < 0) {
    why = p.string() + ": " + system_message(errno);
    return result::unavailable;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);
    why = p.string() + ": " + system_message(error);
    return error == EWOULDBLOCK ? result::in_use : result::unavailable;
  }
  fd_ = fd;
  return result::held;
}
