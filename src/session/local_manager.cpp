/*
 * Holds the UI lines and defense tables of both languages and switches between them. load_assets()
 * fills both sets, awake() settles which manager stays and reads the saved language, and
 * change_langage() makes that language current, refreshes the labels and saves the choice. Other
 * code reads the result through instance, line(), english() and pick().
 */
#include "session/local_manager.hpp"

#include <stdexcept>

#include "data/table_files.hpp"
#include "data/ui_text_check.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/reflector.hpp"
#include "save/player_data.hpp"
#include "save/save_error.hpp"
#include "session/local_ui.hpp"

using namespace platform;

// Null until the first awake() and again after that manager's on_destroy(), so users have to test
// it.
local_manager* local_manager::instance = nullptr;

void local_manager::load_assets() {
  using game_library::table_files;
  using game_library::ui_text_check;
  // Gives the checks a file name to go with each text; the texts themselves come from table_files.
  auto file = [](int32_t l) { return "text/" + table_files::language_folder(l) + ".txt"; };
  for (int32_t l = 0; l < 2; ++l) {
    ui_textassets[static_cast<size_t>(l)] = table_files::ui_text(l);
    ui_text_check::check(file(l), ui_textassets[static_cast<size_t>(l)]);
  }
  // Runs after the loop because it needs both languages loaded. A line id serves both tables, so
  // they have to agree line by line.
  ui_text_check::check_same_lines(file(0), ui_textassets[0], file(1), ui_textassets[1]);
  auto load = [](int32_t l, const char* n) { return table_files::defense_table(l, n); };
  chinese_hero_text_asset = load(0, "hero");
  chinese_enemys_data_textasset = load(0, "enemys_data");
  chinese_arms_data_textassets = load(0, "arms_data");
  chinese_soldiers_data_textasset = load(0, "soldiers_data");
  chinese_summon_textasset = load(0, "summon");
  chinese_building_textasset = load(0, "building");
  chinese_soldiers_deskill_textasset = load(0, "soldiers_deskill");
  english_hero_text_asset = load(1, "hero");
  english_enemys_data_textasset = load(1, "enemys_data");
  english_arms_data_textassets = load(1, "arms_data");
  english_soldiers_data_textasset = load(1, "soldiers_data");
  english_summon_textasset = load(1, "summon");
  english_building_textasset = load(1, "building");
  english_soldiers_deskill_textasset = load(1, "soldiers_deskill");
}

void local_manager::awake() {
  // A manager already marked as removed does not count, so a new one can take its place.
  if (instance && instance != this && !instance->removed()) {
    world().destroy(*this);  // the newcomer removes itself; the first manager stays
  } else {
    instance = this;
  }
  // A newcomer that has just removed itself runs this part too, on the kept manager, so the labels
  // now in the world get their lines.
  int32_t saved = 0;
  try {
    saved = player_data::load().language;
  } catch (const save_error& e) {
    log::error(e.what());  // a data folder that cannot give the record: the texts still show, in Chinese
  }
  // A language value from the save that is not one of ours falls back to Chinese.
  language l = saved == 1 ? language::english : language::chinese;
  // A saved 7, for example, is logged and shown as Chinese, and change_langage() then tries to
  // write 0 back to the record.
  if (saved != 0 && saved != 1) log::warning("saved language " + std::to_string(saved) + " is unknown; using Chinese");
  instance->change_langage(l);
}

// A newcomer leaving must not clear the pointer to the kept manager.
void local_manager::on_destroy() {
  if (instance == this) instance = nullptr;
}

// Copies rather than moves, so both language sets stay whole for the next switch.
void local_manager::copy_tables(language l) {
  bool en = l == language::english;
  soldiers_deskill_textasset = en ? english_soldiers_deskill_textasset : chinese_soldiers_deskill_textasset;
  enemys_data_textasset = en ? english_enemys_data_textasset : chinese_enemys_data_textasset;
  arms_data_textassets = en ? english_arms_data_textassets : chinese_arms_data_textassets;
  soldiers_data_textasset = en ? english_soldiers_data_textasset : chinese_soldiers_data_textasset;
  summon_textasset = en ? english_summon_textasset : chinese_summon_textasset;
  building_textasset = en ? english_building_textasset : chinese_building_textasset;
  hero_text_asset = en ? english_hero_text_asset : chinese_hero_text_asset;
}

// The lines must be split before the labels are refreshed, because each local_ui reads them from
// instance. The record is written last, so a failed save leaves the switch in effect.
void local_manager::change_langage(language l) {
  now_langage = l;
  // at() throws std::out_of_range for a language value without a table.
  now_use_ui_textasset = split_ui_text(ui_textassets.at(static_cast<size_t>(l)));
  for (auto* u : world().find_objects_of_type<local_ui>()) u->change_langage();
  copy_tables(l);
  try {
    // Loads the record afresh and changes only the language, so its other values are saved as they
    // were loaded.
    player_data p = player_data::load();
    p.language = static_cast<int32_t>(l);
    player_data::save(p);
  } catch (const save_error& e) {
    log::error(e.what());  // the store has told the player; the language switches for this session
  }
}

// Ids are positions in this list, so dropping an empty line would shift all later ones. "a\n\nb"
// gives "a", "" and "b"; a final line feed adds an empty last line, and an empty text gives one
// empty line.
std::vector<std::string> local_manager::split_ui_text(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

const std::string& local_manager::line(int32_t id) const {
  // The sign is tested first, since a negative id cast to size_t would become a huge index.
  if (id < 0 || static_cast<size_t>(id) >= now_use_ui_textasset.size())
    throw std::out_of_range("UI text line " + std::to_string(id) + " does not exist (" +
                            std::to_string(now_use_ui_textasset.size()) + " lines)");
  return now_use_ui_textasset[static_cast<size_t>(id)];
}

bool local_manager::english() { return instance && !instance->removed() && instance->now_langage == language::english; }

std::string local_manager::pick(const std::string& zh, const std::string& en) { return english() ? en : zh; }

void local_manager::reflect(platform::reflector& r) {
  // Setting the language through the console switches it for real.
  language l = now_langage;
  // The reflector works on a copy, so a changed value shows as a difference from now_langage and
  // goes through the full switch. This comes before the other fields, which then carry the new
  // language's texts.
  r.field("now_langage", l, {0, 1});
  if (l != now_langage) change_langage(l);
  r.field("now_use_ui_textasset", now_use_ui_textasset);
  r.field("ui_textassets", ui_textassets);
  r.field("soldiers_deskill_textasset", soldiers_deskill_textasset);
  r.field("enemys_data_textasset", enemys_data_textasset);
  r.field("arms_data_textassets", arms_data_textassets);
  r.field("soldiers_data_textasset", soldiers_data_textasset);
  r.field("summon_textasset", summon_textasset);
  r.field("building_textasset", building_textasset);
  r.field("hero_text_asset", hero_text_asset);
  r.field("chinese_soldiers_deskill_textasset", chinese_soldiers_deskill_textasset);
  r.field("chinese_enemys_data_textasset", chinese_enemys_data_textasset);
  r.field("chinese_arms_data_textassets", chinese_arms_data_textassets);
  r.field("chinese_soldiers_data_textasset", chinese_soldiers_data_textasset);
  r.field("chinese_summon_textasset", chinese_summon_textasset);
  r.field("chinese_building_textasset", chinese_building_textasset);
  r.field("chinese_hero_text_asset", chinese_hero_text_asset);
  r.field("english_soldiers_deskill_textasset", english_soldiers_deskill_textasset);
  r.field("english_enemys_data_textasset", english_enemys_data_textasset);
  r.field("english_arms_data_textassets", english_arms_data_textassets);
  r.field("english_soldiers_data_textasset", english_soldiers_data_textasset);
  r.field("english_summon_textasset", english_summon_textasset);
  r.field("english_building_textasset", english_building_textasset);
  r.field("english_hero_text_asset", english_hero_text_asset);
  r.field("instance", instance);
}
