/*
 * Checks the asset files one by one and then against each other, and hands back the first problem
 * as one line of text. all_files builds a list that pairs each relative path with a check, and
 * checked_files gives out the paths of that same list, so the two public methods stay in step. A
 * check reports by throwing, and first_problem turns the exception into the returned line. The
 * order matters: cross_problem and the comparison of the two UI texts run only after every file
 * has passed on its own, because they build on texts that are already known to parse.
 */
#include "app/asset_check.hpp"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "data/arm_textasset.hpp"
#include "data/building_textasset.hpp"
#include "data/defense_map_textasset.hpp"
#include "data/enemy_textasset.hpp"
#include "data/hero_strength_textasset.hpp"
#include "data/hero_textasset.hpp"
#include "data/hero_upgrade_textasset.hpp"
#include "data/soldiers_deskill.hpp"
#include "data/solider_textasset.hpp"
#include "data/summon_textasset.hpp"
#include "data/survivor_arm_data_textasset.hpp"
#include "data/survivor_deskill.hpp"
#include "data/survivor_enemy_data_textasset.hpp"
#include "data/survivor_player_data_textasset.hpp"
#include "data/survivor_summon_data_textasset.hpp"
#include "data/table_error.hpp"
#include "data/table_files.hpp"
#include "data/table_lookup.hpp"
#include "data/ui_text_check.hpp"
#include "platform/files.hpp"

using namespace game_library;
namespace fs = std::filesystem;

namespace {

// One file to check: its path in the assets folder and how its text is checked.
struct asset_file {
  fs::path relative;
  // Returns nothing: a bad text is reported by an exception. name is the label the parser gets for
  // its messages.
  std::function<void(const std::string& text, const std::string& name)> check;
};

// The parsed table is dropped; only whether parsing throws counts here. T sets the record type the
// text must fit, so a new entry needs the right type next to its path.
template <class T>
asset_file table(fs::path relative) {
  return {std::move(relative),
          [](const std::string& text, const std::string& name) { parse_table_uncached<T>(text, name); }};
}

std::vector<asset_file> survivor_tables() {
  const fs::path d = fs::path("tables") / "survivor";
  return {table<survivor_player_data_textasset>(d / "player_data.json"),
          table<survivor_player_data_textasset>(d / "player_data_en.json"),
          table<survivor_enemy_data_textasset>(d / "enemy_data.json"),
          table<survivor_arm_data_textasset>(d / "arm_data.json"),
          table<survivor_arm_data_textasset>(d / "arm_data_en.json"),
          table<survivor_deskill>(d / "deskill.json"),
          table<survivor_deskill>(d / "deskill_en.json"),
          table<survivor_summon_data_textasset>(d / "summon_data.json")};
}

std::vector<asset_file> defense_tables(const std::string& language) {
  const fs::path d = fs::path("tables") / language;
  return {table<hero_textasset>(d / "hero.json"),
          table<enemy_textasset>(d / "enemys_data.json"),
          table<arm_textasset>(d / "arms_data.json"),
          table<solider_textasset>(d / "soldiers_data.json"),
          table<summon_textasset>(d / "summon.json"),
          table<building_textasset>(d / "building.json"),
          table<soldiers_deskill>(d / "soldiers_deskill.json")};
}

// The progression tables of the defense mode (one for both languages).
std::vector<asset_file> ours_tables() {
  const fs::path d = fs::path("tables") / "defense";
  return {table<hero_upgrade_textasset>(d / "hero_upgrade.json"),
          table<hero_strength_textasset>(d / "hero_strength.json"),
          table<defense_map_textasset>(d / "defense_maps.json")};
}

// A table error reads "table NAME: row 3: ..."; the line names the file instead.
std::string without_table_name(const table_error& e) {
  // With the table name "tables/zh/hero.json", "table tables/zh/hero.json: row 3: ..." becomes
  // "row 3: ...". A message without that prefix comes back whole.
  const std::string prefix = "table " + e.table_name() + ": ";
  const std::string what = e.what();
  return what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what;
}

// The UI text checks keep a reference to ui_texts, so the array must outlive the returned list.
// Its entries are filled when the checks run, not while the list is built.
std::vector<asset_file> all_files(std::string (&ui_texts)[2]) {
  std::vector<asset_file> all;
  for (int i = 0; i < 2; ++i) {
    const fs::path rel = fs::path("text") / (table_files::language_folder(i) + ".txt");
    all.push_back({rel, [&ui_texts, i](const std::string& text, const std::string& name) {
                     ui_text_check::check(name, text);
                     // The text is stored only once its own check has passed. i is captured by
                     // value because the loop has ended by the time this runs.
                     ui_texts[i] = text;
                   }});
  }
  for (auto& f : survivor_tables()) all.push_back(std::move(f));
  for (const char* l : {"zh", "en"})
    for (auto& f : defense_tables(l)) all.push_back(std::move(f));
  for (auto& f : ours_tables()) all.push_back(std::move(f));
  return all;
}

// What one table asks of another: a price for every hero level the hero tables list, and at least
// one battle map. Run once every file reads on its own.
std::string cross_problem() {
  const fs::path root = platform::files::assets_path();
  const auto prices = hero_upgrade_textasset::load();
  const auto strength = hero_strength_textasset::load();
  for (const char* l : {"zh", "en"}) {
    const auto heroes = hero_textasset::get_hero_list(table_files::read(fs::path("tables") / l / "hero.json"));
    // Heroes and strength rows are matched by count: 3 rows for 4 heroes gives "no row for hero 3
    // (4 heroes)".
    if (strength.size() < heroes.size())
      return (root / "tables" / "defense" / "hero_strength.json").string() + ": no row for hero " +
             std::to_string(strength.size()) + " (" + std::to_string(heroes.size()) + " heroes)";
    for (const auto& h : heroes) {
      // The last index of update_item is the highest level that needs a price: 5 entries give top
      // 4, so at least 5 price rows must exist. An empty list counts as level 0, since size() - 1
      // would wrap round to a huge unsigned number.
      const size_t top = h.update_item.empty() ? 0 : h.update_item.size() - 1;
      if (top >= prices.size())
        return (root / "tables" / "defense" / "hero_upgrade.json").string() + ": no price for level " +
               std::to_string(top) + " of hero " + std::to_string(h.id) + " (" + std::to_string(prices.size()) +
               " rows)";
    }
  }
  if (defense_map_textasset::load().empty())
    return (root / "tables" / "defense" / "defense_maps.json").string() + ": no battle map";
  return {};
}

}  // namespace

std::vector<std::string> asset_check::checked_files() {
  // Needed only to build the list; no check runs here, so both strings stay empty.
  std::string ui_texts[2];
  std::vector<std::string> names;
  for (const auto& f : all_files(ui_texts)) names.push_back(f.relative.generic_string());
  return names;
}

std::string asset_check::first_problem() {
  std::string ui_texts[2];
  const std::vector<asset_file> all = all_files(ui_texts);
  const fs::path root = platform::files::assets_path();
  for (const auto& f : all) {
    const fs::path file = root / f.relative;
    try {
      f.check(table_files::read(f.relative), f.relative.generic_string());
    } catch (const table_error& e) {
      return file.string() + ": " + without_table_name(e);
    } catch (const std::exception& e) {
      return e.what();  // the reader names the file ("cannot read ...")
    }
  }
  try {
    // The loads inside can throw too, and such a message is returned as it stands.
    if (std::string p = cross_problem(); !p.empty()) return p;
  } catch (const std::exception& e) { return e.what(); }
  try {
    // Both texts are filled by now, since a failed check would have returned above. The names
    // passed are relative paths, so root joined with the error's table name gives the full path.
    ui_text_check::check_same_lines("text/zh.txt", ui_texts[0], "text/en.txt", ui_texts[1]);
  } catch (const table_error& e) { return (root / e.table_name()).string() + ": " + without_table_name(e); }
  return {};
}
