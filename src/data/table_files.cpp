/*
 * Maps a table name or language number to a path below the assets folder and returns that file's
 * raw text; the public readers all end in read(), and parsing is left to the callers.
 */
#include "data/table_files.hpp"

#include <stdexcept>

#include "platform/files.hpp"

namespace game_library {

std::string table_files::read(const std::filesystem::path& relative) {
  // An absolute path on the right of / would replace the assets folder, so `relative` must have no
  // root.
  return platform::files::read_text(platform::files::assets_path() / relative);
}

std::string table_files::survivor_table(const std::string& name) {
  return read(std::filesystem::path("tables") / "survivor" / (name + ".json"));
}

std::string table_files::defense_table(int32_t language, const std::string& name) {
  return read(std::filesystem::path("tables") / language_folder(language) / (name + ".json"));
}

std::string table_files::ours_table(const std::string& name) {
  return read(std::filesystem::path("tables") / "defense" / (name + ".json"));
}

std::string table_files::ui_text(int32_t language) {
  // The folder name serves as the file's stem here: language 1 reads text/en.txt.
  return read(std::filesystem::path("text") / (language_folder(language) + ".txt"));
}

std::string table_files::language_folder(int32_t language) {
  switch (language) {
    case 0: return "zh";
    case 1: return "en";
    default: throw std::out_of_range("language " + std::to_string(language) + " has no tables (0 chinese, 1 english)");
  }
}

}  // namespace game_library
