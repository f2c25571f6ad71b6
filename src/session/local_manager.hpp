#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"

// Holds the UI text lines of the current language and the defense tables of that language.
class local_manager : public platform::behaviour {
 public:
  enum class language : int32_t { chinese = 0, english = 1 };

  static local_manager* instance;

  language now_langage = language::chinese;
  std::vector<std::string> now_use_ui_textasset;  // lines of the current UI text table
  std::array<std::string, 2> ui_textassets;       // UI text table per language (editor)
  // Current-language defense tables.
  std::string soldiers_deskill_textasset, enemys_data_textasset, arms_data_textassets, soldiers_data_textasset,
      summon_textasset, building_textasset, hero_text_asset;
  // The two language sets (editor).
  std::string chinese_soldiers_deskill_textasset, chinese_enemys_data_textasset, chinese_arms_data_textassets,
      chinese_soldiers_data_textasset, chinese_summon_textasset, chinese_building_textasset, chinese_hero_text_asset;
  std::string english_soldiers_deskill_textasset, english_enemys_data_textasset, english_arms_data_textassets,
      english_soldiers_data_textasset, english_summon_textasset, english_building_textasset, english_hero_text_asset;

  const char* type_name() const override { return "local_manager"; }
  void awake() override;
  void on_destroy() override;
  void reflect(platform::reflector& r) override;

  // Switches the language: lines, every local_ui of the scene, the tables, and the saved choice.
  void change_langage(language l);
  // Line `id` of the current UI table; throws std::out_of_range naming the line when it does not exist.
  const std::string& line(int32_t id) const;
  // A UI text table split at every line feed; empty lines stay, nothing is trimmed.
  static std::vector<std::string> split_ui_text(const std::string& text);
  // The shown language is English (false without a manager: the game's texts are Chinese first).
  static bool english();
  // `en` when English is shown, else `zh`: texts the code writes itself, which have no UI line.
  static std::string pick(const std::string& zh, const std::string& en);
  // Fills the editor fields from the shipped asset files (scene set-up).
  void load_assets();

 private:
  void copy_tables(language l);
};
