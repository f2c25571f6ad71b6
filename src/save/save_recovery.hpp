#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "save/date_time.hpp"

// Start-up care of the save files: a file that cannot be read is moved aside, never overwritten,
// so the next load starts a fresh record and the old bytes stay on disk for the player.
class save_recovery {
 public:
  // For "playerdata.bin" and "wdata.bin": when the file is there but cannot be read (not a record, empty,
  // cut short, written under another key, unreadable), renames it to "<name>.damaged-<YYYYMMDD-HHMMSS>"
  // (with "-2", "-3", ... when that name is taken) and returns the player's notice
  // "存档无法读取，已备份为 <new name> 并重新开始" for it. Also removes temporary files left by a save
  // that was cut off. Readable files are left alone.
  static std::vector<std::string> check_at_startup();
  static std::vector<std::string> check_at_startup(const date_time& now);

  // The first free backup name for `file` at `now`.
  static std::filesystem::path backup_path(const std::filesystem::path& file, const date_time& now);

 private:
  template <class T>
  static void check_file(const date_time& now, std::vector<std::string>& notices);
  static void remove_stale_temp(const std::filesystem::path& file);
  static bool move_aside(const std::filesystem::path& file, const date_time& now, std::vector<std::string>& notices);
};
