#include "save/save_recovery.hpp"

#include <cstdio>
#include <system_error>

#include "platform/log.hpp"
#include "save/base_save.hpp"
#include "save/player_data.hpp"
#include "save/safe_file.hpp"
#include "save/save_io.hpp"
#include "save/w_data.hpp"

namespace {

bool taken(const std::filesystem::path& p) {
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::symlink_status(p, ec);
  return std::filesystem::exists(st) || (ec && ec != std::errc::no_such_file_or_directory);
}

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
  check_file<player_data>(now, notices);
  check_file<w_data>(now, notices);
  return notices;
}

std::filesystem::path save_recovery::backup_path(const std::filesystem::path& file, const date_time& now) {
  const std::string base = file.string() + ".damaged-" + stamp(now);
  std::filesystem::path candidate = base;
  for (int n = 2; taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
  return candidate;
}

template <class T>
void save_recovery::check_file(const date_time& now, std::vector<std::string>& notices) {
  const std::filesystem::path file = base_save::file_path(T::file_name);
  remove_stale_temp(file);
  try {
    if (!base_save::file_exists(T::file_name)) return;
  } catch (const save_error& e) {
    platform::log::warning(e.what());  // the folder itself is out of reach: nothing to move
    return;
  }
  try {
    base_save::read_data<T>(T::file_name);
  } catch (const save_error& e) {
    platform::log::warning(e.what());
    move_aside(file, now, notices);
  }
}

void save_recovery::remove_stale_temp(const std::filesystem::path& file) {
  const std::filesystem::path temp = safe_file::temp_path(file);
  if (!taken(temp)) return;
  if (std::error_code ec = save_io::instance().remove(temp))
    platform::log::warning(temp.string() + ": cannot remove: " + ec.message());
  else platform::log::info(temp.string() + ": removed the unfinished save");
}

bool save_recovery::move_aside(const std::filesystem::path& file, const date_time& now,
                               std::vector<std::string>& notices) {
  const std::filesystem::path backup = backup_path(file, now);
  if (std::error_code ec = save_io::instance().rename(file, backup)) {
    platform::log::error(file.string() + ": cannot move aside to " + backup.string() + ": " + ec.message());
    return false;
  }
  platform::log::warning(file.string() + ": moved aside to " + backup.string());
  notices.push_back("存档无法读取，已备份为 " + backup.filename().string() + " 并重新开始");
  return true;
}
