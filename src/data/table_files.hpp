#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace game_library {

// Reads the shipped table files from the assets folder:
//   tables/survivor/<name>.json   the survivor tables (one language)
//   tables/zh|en/<name>.json      the defense tables per language (0 chinese, 1 english)
//   tables/defense/<name>.json    the defense mode's progression tables (one for both languages)
//   text/zh|en.txt                the UI text tables per language
// A file that cannot be read throws std::runtime_error naming it; a language other than 0 or 1
// throws std::out_of_range.
class table_files {
 public:
  // The _en tables hold only the English texts of their Chinese table's records.
  static constexpr std::array<const char*, 8> survivor_tables{
      "player_data", "player_data_en", "enemy_data", "arm_data", "arm_data_en", "deskill", "deskill_en", "summon_data"};
  static constexpr std::array<const char*, 7> defense_tables{
      "hero", "enemys_data", "arms_data", "soldiers_data", "summon", "building", "soldiers_deskill"};

  // Text of a file given relative to the assets folder ("tables/zh/hero.json").
  static std::string read(const std::filesystem::path& relative);
  // Text of tables/survivor/<name>.json.
  static std::string survivor_table(const std::string& name);
  // Text of tables/<zh|en>/<name>.json.
  static std::string defense_table(int32_t language, const std::string& name);
  // The progression tables of the defense mode: hero level prices, what a hero's levels give, the maps.
  static constexpr std::array<const char*, 3> ours_tables{"hero_upgrade", "hero_strength", "defense_maps"};
  // Text of tables/defense/<name>.json.
  static std::string ours_table(const std::string& name);
  // Text of text/<zh|en>.txt.
  static std::string ui_text(int32_t language);
  // "zh" for 0, "en" for 1.
  static std::string language_folder(int32_t language);
};

}  // namespace game_library
