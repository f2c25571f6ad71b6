#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/json_depth.hpp"
#include "save/save_error.hpp"

// The generic save store: any record with a constructor without arguments and JSON conversions
// (to_json / from_json on nlohmann::ordered_json) is kept in one file of the save folder as
// Base64 of DES-CBC of its JSON text inside a one-string binary record. Nothing is cached.
class base_save {
 public:
  // Told about every write that fails (a save, the fresh record of a first load, the save folder
  // that cannot be made), just before the store throws the error to its caller, so that the player
  // learns that the progress was not kept. Set by the session object; empty when nobody listens.
  static std::function<void(const save_error&)> save_failure_listener;

  // Saves larger than this are refused as damaged without being read: a real one is a few kilobytes.
  static constexpr std::size_t max_file_size = 1024 * 1024;

  // Whether a write also keeps what it wrote as "<name>.bak".
  enum class backup { keep, skip };

  // The record stored under `filename`, or a fresh one (saved at once) when there is no such file.
  // A file that cannot be read throws save_error and is left as it is.
  template <class T>
  static T load_data(const std::string& filename);

  // Replaces the file with `data`; the old file stays whole until the new one is complete. Once it is,
  // the same bytes go to "<name>.bak", the last good save to fall back on (not for the very first save
  // of a file: there is nothing before it to lose).
  template <class T>
  static void save_data(const T& data, const std::string& filename);

  // The stored record; save_error when the file is missing or cannot be read. Writes nothing.
  template <class T>
  static T read_data(const std::string& filename);

  // The stored record, or a fresh one when there is no such file; writes nothing, not even the folder.
  template <class T>
  static T peek_data(const std::string& filename);

  // persistent data folder + "/game_data", and a file in it.
  static std::filesystem::path folder();
  static std::filesystem::path file_path(const std::string& filename);

  // Creates the save folder if needed; save_error (also told to the listener) when it cannot.
  static void ensure_folder();
  // Whether the file is there; save_error when that cannot be told (e.g. no access to the folder).
  static bool file_exists(const std::string& filename);

  // The JSON text stored in the file; save_error for every way the file can be unreadable.
  static std::string read_text(const std::string& filename);
  // Replaces the file with the enveloped `json_text`; save_error (also told to the listener) on failure.
  // With backup::keep the new file, once written over an old one, is copied to "<name>.bak"; a backup
  // that cannot be written is logged and the save stands.
  static void write_text(const std::string& json_text, const std::string& filename, backup b = backup::keep);

  // "<filename>.bak".
  static std::string backup_name(const std::string& filename);

  // Tells the listener about `e`; a listener that fails itself is logged and the save error goes on.
  static void report_failure(const save_error& e);

 private:
  template <class T>
  static std::string record_name();
  static void keep_backup(const std::string& filename, const std::string& bytes);
};

template <class T>
std::string base_save::record_name() {
  if constexpr (requires { T::record_name; }) return T::record_name;
  else return "save";
}

template <class T>
T base_save::read_data(const std::string& filename) {
  const std::string text = read_text(filename);
  try {
    platform::json_depth::check(text);
    return nlohmann::ordered_json::parse(text).get<T>();
  } catch (const nlohmann::json::exception& e) {
    throw save_error(file_path(filename).string(), "not a " + record_name<T>() + " record: " + e.what());
  } catch (const std::runtime_error& e) {
    throw save_error(file_path(filename).string(), "not a " + record_name<T>() + " record: " + e.what());
  }
}

template <class T>
T base_save::load_data(const std::string& filename) {
  T fresh{};
  ensure_folder();
  if (!file_exists(filename)) {
    save_data(fresh, filename);
    return fresh;
  }
  return read_data<T>(filename);
}

template <class T>
T base_save::peek_data(const std::string& filename) {
  if (!file_exists(filename)) return T{};
  return read_data<T>(filename);
}

template <class T>
void base_save::save_data(const T& data, const std::string& filename) {
  // Filled in place, not built from `data`: a record that refuses to be written (its to_json throws)
  // must not leave a half-built JSON value behind (a throwing constructor frees nothing).
  nlohmann::ordered_json j;
  nlohmann::adl_serializer<T>::to_json(j, data);
  write_text(j.dump(), filename);
}
