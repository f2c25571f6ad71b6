/*
 * Checks the save files at start-up and puts a backup in place of one that cannot be read.
 * check_at_startup clears temporary files and recovers joint saves, then runs check_file for each
 * of the two records. check_file tries a read, moves a failing file aside, restores the backup if
 * that one reads, and adds a notice for the player. in_english later takes the file name out of
 * such a notice, so it relies on the same head and tail texts that built it.
 */
#include "save/save_recovery.hpp"

#include <cstdio>
#include <system_error>

#include "platform/log.hpp"
#include "save/base_save.hpp"
#include "save/game_settings.hpp"
#include "save/player_data.hpp"
#include "save/safe_file.hpp"
#include "save/save_io.hpp"
#include "save/save_transaction.hpp"
#include "save/w_data.hpp"

namespace {

bool taken(const std::filesystem::path& p) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::symlink_status(p, ec);
  // A missing file may set ec too, so that code is let through. Any other error counts as taken,
  // because the name cannot be shown to be free.
  return std::filesystem::exists(st) || (ec && ec != std::errc::no_such_file_or_directory);
}

// 7 March 2024, 09:05:02 becomes "20240307-090502"; the zero padding makes names sort by time.
std::string stamp(const date_time& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", static_cast<int>(t.year), static_cast<int>(t.month),
                static_cast<int>(t.day), static_cast<int>(t.hour), static_cast<int>(t.minute),
                static_cast<int>(t.second));
  return buf;
}

}  // namespace

std::vector<std::string> save_recovery::check_at_startup() { return check_at_startup(date_time::now_local()); }

std::vector<std::string> save_recovery::check_at_startup(const date_time& now) {
  std::vector<std::string> notices;
  // The settings file only has its temporary files cleared here; its content is not checked.
  safe_file::remove_leftovers(game_settings::file_path());
  // Must come before the checks below, which would otherwise judge files that a joint save left
  // half done.
  save_transaction::recover();
  check_file<player_data>(now, notices);
  check_file<w_data>(now, notices);
  return notices;
}

namespace {
// These four texts both build the notices and recognise them in in_english, so a notice made with
// other wording would come back untranslated.
constexpr const char* restored_head = "存档无法读取，已恢复上一次的存档（损坏的文件已备份为 ";
constexpr const char* restored_tail = "）";
constexpr const char* fresh_head = "存档无法读取，已备份为 ";
constexpr const char* fresh_tail = " 并重新开始";

// The name between a notice's known head and tail, or nothing when it is not that notice.
std::optional<std::string> between(const std::string& s, const std::string& head, const std::string& tail) {
  // The length test comes first: it keeps head and tail from overlapping and the subtraction below
  // from wrapping.
  if (s.size() < head.size() + tail.size() || s.compare(0, head.size(), head) != 0 ||
      s.compare(s.size() - tail.size(), tail.size(), tail) != 0)
    return std::nullopt;
  return s.substr(head.size(), s.size() - head.size() - tail.size());
}
}  // namespace

std::string save_recovery::in_english(const std::string& notice) {
  // Both heads start alike but differ after the comma, so a notice matches one pair at most; other
  // text is returned unchanged.
  if (auto name = between(notice, restored_head, restored_tail))
    return "A save could not be read; the last good save was restored (the damaged file was kept as " + *name + ")";
  if (auto name = between(notice, fresh_head, fresh_tail))
    return "A save could not be read; it was kept as " + *name + " and the game starts afresh";
  return notice;
}

std::filesystem::path save_recovery::backup_path(const std::filesystem::path& file, const date_time& now) {
  const std::string base = file.string() + ".damaged-" + stamp(now);
  std::filesystem::path candidate = base;
  // With the plain name and "-2" taken, the result ends in "-3".
  for (int n = 2; taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
  return candidate;
}

// The template bodies can stay in this file because they are private and instantiated only from
// here.
template <class T>
void save_recovery::check_file(const date_time& now, std::vector<std::string>& notices) {
  const std::filesystem::path file = base_save::file_path(T::file_name);
  const std::string backup_name = base_save::backup_name(T::file_name);
  safe_file::remove_leftovers(file);
  // The backup needs its own pass, since the temporary names of "playerdata.bin.bak" do not match
  // those of "playerdata.bin".
  safe_file::remove_leftovers(base_save::file_path(backup_name));
  try {
    // No file is the normal state before the first save, so there is no notice.
    if (!base_save::file_exists(T::file_name)) return;
  } catch (const save_error& e) {
    platform::log::warning(e.what());  // the folder itself is out of reach: nothing to move
    return;
  }
  try {
    // The record is thrown away; what matters is whether reading it throws save_error.
    base_save::read_data<T>(T::file_name);
    return;
  } catch (const save_error& e) { platform::log::warning(e.what()); }
  const std::optional<std::filesystem::path> aside = move_aside(file, now);
  // If the damaged file could not be moved, stop here: restoring the backup would rename it over
  // the bytes that are to be kept.
  if (!aside) return;
  // The backup is moved only after it has been read successfully. When it is missing, unreadable
  // or cannot be renamed, the player gets the fresh-start notice instead.
  if (good_backup<T>(backup_name) && restore(base_save::file_path(backup_name), file))
    notices.push_back(restored_head + aside->filename().string() + restored_tail);
  else notices.push_back(fresh_head + aside->filename().string() + fresh_tail);
}

template <class T>
bool save_recovery::good_backup(const std::string& backup_name) {
  try {
    // A missing backup is an ordinary case and is not logged, unlike one that fails to read.
    if (!base_save::file_exists(backup_name)) return false;
    base_save::read_data<T>(backup_name);
    return true;
  } catch (const save_error& e) {
    platform::log::warning(std::string("the backup cannot be used: ") + e.what());
    return false;
  }
}

bool save_recovery::restore(const std::filesystem::path& backup, const std::filesystem::path& file) {
  // A rename needs no free space; the next save keeps a new backup.
  if (std::error_code ec = save_io::instance().rename(backup, file)) {
    platform::log::error(file.string() + ": cannot restore from " + backup.string() + ": " + ec.message());
    return false;
  }
  platform::log::warning(file.string() + ": restored from " + backup.string());
  return true;
}

std::optional<std::filesystem::path> save_recovery::move_aside(const std::filesystem::path& file,
                                                               const date_time& now) {
  // backup_path only appends to the full path, so the rename stays within one folder and leaves
  // the damaged bytes as they were.
  const std::filesystem::path aside = backup_path(file, now);
  if (std::error_code ec = save_io::instance().rename(file, aside)) {
    platform::log::error(file.string() + ": cannot move aside to " + aside.string() + ": " + ec.message());
    return std::nullopt;
  }
  platform::log::warning(file.string() + ": moved aside to " + aside.string());
  // check_file puts this path's file name into the notice, so the player can find the file.
  return aside;
}
