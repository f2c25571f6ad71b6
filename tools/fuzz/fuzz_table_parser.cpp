// Every table type's parser: any text parses or fails with a table_error naming the table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/arm_textasset.hpp"
#include "data/building_textasset.hpp"
#include "data/enemy_textasset.hpp"
#include "data/hero_textasset.hpp"
#include "data/soldiers_deskill.hpp"
#include "data/solider_textasset.hpp"
#include "data/summon_textasset.hpp"
#include "data/survivor_arm_data_textasset.hpp"
#include "data/survivor_deskill.hpp"
#include "data/survivor_enemy_data_textasset.hpp"
#include "data/survivor_player_data_textasset.hpp"
#include "data/survivor_summon_data_textasset.hpp"
#include "data/table_lookup.hpp"

namespace {
// Runs one table type over the text. Only table_error counts as a proper refusal; another
// exception leaves the function and ends the fuzz run as a finding.
template <class T>
void try_parse(const std::string& text) {
  try {
    auto rows = game_library::parse_table_uncached<T>(text, "fuzz");
    // Looks up one record as well, with the row count as its number. An empty table is skipped, so
    // the lookup is not asked for 0.
    if (!rows.empty()) (void)game_library::table_record_uncached<T>(text, static_cast<int32_t>(rows.size()), "fuzz");
  } catch (const game_library::table_error&) {}
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built from pointer and size, so zero bytes inside the input are kept.
  std::string text(reinterpret_cast<const char*>(data), size);
  using namespace game_library;
  // All twelve types get the same text. A refusal is caught inside try_parse, so the remaining
  // types still run.
  try_parse<hero_textasset>(text);
  try_parse<enemy_textasset>(text);
  try_parse<solider_textasset>(text);
  try_parse<summon_textasset>(text);
  try_parse<building_textasset>(text);
  try_parse<arm_textasset>(text);
  try_parse<soldiers_deskill>(text);
  try_parse<survivor_deskill>(text);
  try_parse<survivor_player_data_textasset>(text);
  try_parse<survivor_enemy_data_textasset>(text);
  try_parse<survivor_arm_data_textasset>(text);
  try_parse<survivor_summon_data_textasset>(text);
  return 0;
}
