#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_text.hpp"

#include "save/run_history.hpp"

// The history tab of the main menu: the best run of each map and character, and the last runs,
// newest first, a page at a time; its switch shows the defense battles instead (the best battle of
// each map and hero, and the last battles). It reads the history file each time it is shown.
class run_history_panel : public platform::behaviour {
 public:
  platform::object_ref<platform::game_object> best_rows;    // filled with one row per map and character
  platform::object_ref<platform::game_object> recent_rows;  // filled with the runs of the page
  platform::object_ref<platform::ui_text> page_text;        // "2 / 7"
  platform::object_ref<platform::ui_button> previous_button, next_button;
  int32_t page = 0;                                                  // 0 is the newest runs
  platform::object_ref<platform::ui_button> mode_button;             // switches between survival runs and battles
  int32_t mode = 0;                                                  // 0 survival runs, 1 defense battles
  platform::object_ref<platform::ui_text> best_title, recent_title;  // the two lists' headings

  static constexpr int32_t rows_per_page = 6;
  static constexpr float row_height = 38;

  const char* type_name() const override { return "run_history_panel"; }
  void on_enable() override;
  void update() override;
  void reflect(platform::reflector& r) override;

  // Reads the file again and fills both lists.
  void refresh();
  void turn_page(int32_t by);
  void switch_mode();
  int32_t page_count() const;
  // The character and weapon tables in the language shown, read once for all the rows; a table
  // that cannot be read is none and its rows show the ids.
  struct name_tables {
    std::optional<std::string> characters, weapons;
    std::optional<std::string> heroes, maps;  // the defense hero table and the battle map table
  };
  static name_tables read_name_tables();
  // The columns of a row as the tab shows them (names in the language shown).
  static std::vector<std::string> cells(const run_history_entry& e, const name_tables& names);
  // The column titles.
  static std::vector<std::string> column_titles();
  // The same for a defense battle.
  static std::vector<std::string> battle_cells(const run_history_entry& e, const name_tables& names);
  static std::vector<std::string> battle_column_titles();

 private:
  void fill(platform::game_object* box, const std::vector<run_history_entry>& rows, const name_tables& names,
            const std::string& empty);
  void wire();
  void fill_best_battles(platform::game_object* box, const std::vector<run_history_entry>& best,
                         const name_tables& names);
  std::vector<run_history_entry> runs_;  // newest first
  bool wired_ = false;
  bool built_english_ = false;
};
