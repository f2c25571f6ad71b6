/*
 * Routes the text of the header's load and save templates through safe_file's read and replace.
 */
#include "save/editor_base_function.hpp"

#include "save/safe_file.hpp"

std::string editor_base_function::read_text(const std::filesystem::path& path) { return safe_file::read(path); }

void editor_base_function::write_text(const std::string& text, const std::filesystem::path& path) {
  safe_file::replace(path, text);
}
