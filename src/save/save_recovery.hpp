#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "save/date_time.hpp"

// Start-up care of the save files: a file that cannot be read is moved aside, never overwritten, and
// the last good save kept beside it ("<name>.bak") takes its place; without one the next load starts a
// fresh record. The damaged bytes stay on disk for the player. Runs under the data folder lock.
class save_recovery {
 public:
  // For "playerdata.bin" and "wdata.bin": when the file is there but cannot be read (not a record, empty,
  // cut short, written under another key, unreadable), renames it to "<name>.damaged-<YYYYMMDD-HHMMSS>"
  // (with "-2", "-3", ... when that name is taken); when "<name>.bak" reads back it becomes the file and
  // the player's notice is "存档无法读取，已恢复上一次的存档（损坏的文件已备份为 <new name>）", else
  // "存档无法读取，已备份为 <new name> 并重新开始". First undoes a lucky draw or other joint save that
  // was cut off and removes temporary files left by a save that was cut off. Readable files are left alone.
  static std::vector<std::string> check_at_startup();
  static std::vector<std::string> check_at_startup(const date_time& now);

  // One of the notices above in English, for a player who chose English (the file name kept).
  static std::string in_english(const std::string& notice);

  // The first free backup name for `file` at `now`.
  static std::filesystem::path backup_path(const std::filesystem::path& file, const date_time& now);

 private:
  template <class T>
  static void check_file(const date_time& now, std::vector<std::string>& notices);
  template <class T>
  static bool good_backup(const std::string& backup_name);
  static bool restore(const std::filesystem::path& backup, const std::filesystem::path& file);
  static std::optional<std::filesystem::path> move_aside(const std::filesystem::path& file, const date_time& now);
};
