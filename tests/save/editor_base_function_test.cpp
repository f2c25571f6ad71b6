/*
 * Checks saving and loading of plain JSON files, which, unlike the game's saves, are neither
 * encrypted nor wrapped in a record. Each test works on a file in the temporary folder and looks
 * at the raw bytes as well as at the values loaded back. Two kinds of data are used, a small row
 * type and the full player record, because they convert through different JSON types.
 */
#include "save/editor_base_function.hpp"

#include <gtest/gtest.h>

#include "save/player_data.hpp"
#include "save_test_folder.hpp"

namespace {

// A table row that only knows the unordered JSON type.
struct plain_row {
  int32_t id = 0;
  std::string name;
  // Lets EXPECT_EQ compare whole vectors of rows.
  bool operator==(const plain_row&) const = default;
};
// The library finds this pair of functions through the type's namespace. As they take only
// nlohmann::json, save and load must also work for types without an ordered_json conversion.
void to_json(nlohmann::json& j, const plain_row& r) { j = {{"id", r.id}, {"name", r.name}}; }
void from_json(const nlohmann::json& j, plain_row& r) {
  r.id = j.at("id").get<int32_t>();
  r.name = j.at("name").get<std::string>();
}

using editor_base_function_test = save_test_folder;

TEST_F(editor_base_function_test, writes_plain_utf8_json_and_reads_it_back) {
  const std::filesystem::path file = root_ / "rows.json";
  const std::vector<plain_row> rows = {{0, "步枪"}, {1, "rifle"}};
  editor_base_function::save(rows, file);
  const std::string text = read_bytes(file);
  EXPECT_EQ(text.substr(0, 1), "[");  // no byte-order mark, no envelope
  EXPECT_NE(text.find("步枪"), std::string::npos);
  EXPECT_EQ(editor_base_function::load<std::vector<plain_row>>(file), rows);
  // No temporary file may be left beside the target after a successful save.
  EXPECT_FALSE(std::filesystem::exists(root_ / "rows.json.tmp"));
}

TEST_F(editor_base_function_test, keeps_field_order_of_records) {
  const std::filesystem::path file = root_ / "player.json";
  player_data p;
  p.glod_coin = 3;
  editor_base_function::save(p, file);
  // nlohmann::json sorts keys by name, so this start of the file appears only if the record goes
  // through the ordered type.
  EXPECT_EQ(read_bytes(file).rfind("{\"glod_coin\":3,\"now_select_hero\":0,", 0), 0u);
  EXPECT_EQ(editor_base_function::load<player_data>(file).glod_coin, 3);
}

TEST_F(editor_base_function_test, a_file_with_a_byte_order_mark_still_reads) {
  const std::filesystem::path file = root_ / "bom.json";
  // The first three bytes are the UTF-8 byte-order mark, which the loader has to skip as it is not
  // part of the JSON.
  write_bytes(file, "\xEF\xBB\xBF[{\"id\":4,\"name\":\"x\"}]");
  EXPECT_EQ(editor_base_function::load<std::vector<plain_row>>(file), (std::vector<plain_row>{{4, "x"}}));
}

TEST_F(editor_base_function_test, unreadable_files_are_errors_naming_the_file) {
  const std::filesystem::path missing = root_ / "missing.json";
  const std::filesystem::path broken = root_ / "broken.json";
  write_bytes(broken, "[{\"id\":1,");
  // One path does not exist and the other holds JSON that breaks off. Both must give the same
  // error type, and the checks after the loop show that load neither creates the first nor changes
  // the second.
  for (const auto& file : {missing, broken}) {
    try {
      editor_base_function::load<std::vector<plain_row>>(file);
      ADD_FAILURE() << file;
    } catch (const save_error& e) { EXPECT_EQ(e.file(), file.string()); }
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(read_bytes(broken), "[{\"id\":1,");
}

}  // namespace
