#pragma once
#include <filesystem>
#include <string>

// An advisory lock on the data folder (flock on "ringfall.lock" in it), held for the life of the
// object: two copies of the game on one folder would replace each other's saves with stale records.
// The lock goes with the process, so a copy that was killed never leaves the folder locked.
class data_folder_lock {
 public:
  enum class result {
    held,         // this process owns the folder
    in_use,       // another copy holds the lock
    unavailable,  // no lock file can be made there (a read-only folder, a file in its place)
  };

  static constexpr const char* file_name = "ringfall.lock";

  data_folder_lock() = default;
  ~data_folder_lock();
  data_folder_lock(const data_folder_lock&) = delete;
  data_folder_lock& operator=(const data_folder_lock&) = delete;

  // Takes the lock on `folder` (made when missing) without waiting; `why` tells what went wrong.
  result acquire(const std::filesystem::path& folder, std::string& why);
  void release();

 private:
  int fd_ = -1;
};
