/*
 * Turns JSON text into enveloped bytes and back, and swaps those bytes into files of one save
 * folder. A write makes the folder, encodes, replaces the file and then keeps the backup; a read
 * undoes the envelope from the outside in. The static listener is the only state between calls,
 * and it hears of folder and main-file write failures, not of failed reads or backups.
 */
#include "save/base_save.hpp"

#include <system_error>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "save/binary_record.hpp"
#include "save/mi_class.hpp"
#include "save/safe_file.hpp"

std::function<void(const save_error&)> base_save::save_failure_listener;

void base_save::report_failure(const save_error& e) {
  if (!save_failure_listener) return;
  // Callers throw the save error after this returns, so an exception escaping from the listener
  // would take its place.
  try {
    save_failure_listener(e);
  } catch (const std::exception& listener_error) {
    platform::log::error(std::string("save failure listener: ") + listener_error.what());
  }
}

std::filesystem::path base_save::folder() { return platform::files::persistent_data_path() / "game_data"; }

std::filesystem::path base_save::file_path(const std::string& filename) { return folder() / filename; }

void base_save::ensure_folder() {
  const std::filesystem::path f = folder();
  std::error_code ec;
  // An error here counts as "no directory"; create_directories then sets ec afresh and decides.
  if (std::filesystem::is_directory(f, ec)) return;
  std::filesystem::create_directories(f, ec);
  if (!ec) return;
  const save_error e(f.string(), "cannot create folder: " + ec.message());
  report_failure(e);
  throw e;
}

bool base_save::file_exists(const std::string& filename) {
  const std::filesystem::path p = file_path(filename);
  std::error_code ec;
  // Links are not followed, so a dangling one counts as present and load_data won't write a fresh
  // record over it.
  const std::filesystem::file_status st = std::filesystem::symlink_status(p, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) throw save_error(p.string(), "cannot read: " + ec.message());
  return std::filesystem::exists(st);
}

std::string base_save::backup_name(const std::string& filename) { return filename + ".bak"; }

std::string base_save::read_text(const std::string& filename) {
  const std::string path = file_path(filename).string();
  const std::string bytes = safe_file::read(path, max_file_size);
  std::string base64;
  try {
    base64 = binary_record::read(bytes);
  } catch (const std::runtime_error& e) { throw save_error(path, e.what()); }
  // Decoding can fail by throwing or by returning no value; both end as a save_error with the
  // path.
  std::optional<std::string> text;
  try {
    text = mi_class::Decode(base64);
  } catch (const std::runtime_error& e) { throw save_error(path, e.what()); }
  if (!text) throw save_error(path, "invalid Base64");
  return *text;
}

void base_save::keep_backup(const std::string& filename, const std::string& bytes) {
  try {
    safe_file::replace(file_path(backup_name(filename)), bytes);
  } catch (const std::exception& e) {
    platform::log::warning(file_path(filename).string() + ": no backup kept: " + e.what());
  }
}

void base_save::write_text(const std::string& json_text, const std::string& filename, backup b) {
  // Kept outside the try below: it tells the listener itself, which would otherwise hear the
  // failure twice.
  ensure_folder();
  const std::string bytes = binary_record::write(mi_class::Encode(json_text));
  // The very first record (a fresh one) needs no backup: losing it loses nothing.
  bool first = false;
  try {
    // Must be asked before the replace, after which the file exists either way.
    first = b == backup::keep && !file_exists(filename);
  } catch (const save_error&) {
    // Out of reach: the write below says so.
  }
  try {
    safe_file::replace(file_path(filename), bytes);
  } catch (const save_error& e) {
    report_failure(e);
    throw;
  }
  // The backup is the save just made, once it is whole on disk: a damaged file falls back on the
  // last good save, never on the one before it.
  if (b == backup::keep && !first) keep_backup(filename, bytes);
}
