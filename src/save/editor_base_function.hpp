#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/json_depth.hpp"
#include "save/save_error.hpp"

// Reads and writes plain UTF-8 JSON files (authoring of the table files; no envelope).
// Works with records that convert to and from nlohmann::ordered_json (field order kept) or nlohmann::json.
class editor_base_function {
 public:
  // The record in the file; save_error naming the file when it cannot be read or is not such a record.
  template <class T>
  static T load(const std::filesystem::path& path);

  // Replaces the file with the compact JSON of `t` (UTF-8, no byte-order mark). The old file stays whole
  // until the new one is complete; save_error when it cannot be written.
  template <class T>
  static void save(const T& t, const std::filesystem::path& path);

  static std::string read_text(const std::filesystem::path& path);
  static void write_text(const std::string& text, const std::filesystem::path& path);

 private:
  template <class T>
  using json_for = std::conditional_t<std::is_constructible_v<nlohmann::ordered_json, const T&> ||
                                          !std::is_constructible_v<nlohmann::json, const T&>,
                                      nlohmann::ordered_json, nlohmann::json>;
};

template <class T>
T editor_base_function::load(const std::filesystem::path& path) {
  const std::string text = read_text(path);
  try {
    platform::json_depth::check(text);
    return json_for<T>::parse(text).template get<T>();
  } catch (const nlohmann::json::exception& e) {
    throw save_error(path.string(), std::string("not a valid record: ") + e.what());
  } catch (const std::runtime_error& e) {
    throw save_error(path.string(), std::string("not a valid record: ") + e.what());
  }
}

template <class T>
void editor_base_function::save(const T& t, const std::filesystem::path& path) {
  const json_for<T> j = t;
  write_text(j.dump(), path);
}
