#pragma once
#include <cstdint>
#include <string>

#include "data/enums.hpp"
#include "platform/audio_source.hpp"
#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_text.hpp"
#include "session/battle_report.hpp"

class save_error;

// The session object: lives from the first scene to the end, carries what one scene hands the next,
// plays the background music, shows the short global notices and, in debug builds, errors on screen.
class data_transform : public platform::behaviour {
 public:
  enum class bgm_type : int32_t { theme = 0, fight = 1 };

  platform::object_ref<platform::game_object> global_tips_plane;  // notice panel (editor)
  bool global_tips_bool = false;                                  // a notice is showing
  float global_tips_timer = 0;                                    // real time when the notice was shown
  game_library::game_mode game_mode = game_library::game_mode::none;
  int32_t map_id = 0;                                      // map chosen in the main menu
  bool is_special = false;                                 // the next survival scene skips the character selection
  int32_t select_character = 0;                            // character of that restart
  int32_t arm = 0;                                         // weapon of that restart
  platform::object_ref<platform::audio_source> bgm_audio;  // music player (editor)
  std::string fight_bgm = "fight_bgm";                     // battle music clip (editor)
  std::string theme_bgm = "theme_bgm";                     // menu music clip (editor)
  platform::object_ref<platform::ui_text> bug_text_ui;     // on-screen error display (editor)
  bool is_debug = false;                                   // enables the error display (editor)
  // Ours: the defense battle last ended, and whether the menu still has to show its result panel
  // (a retreat or a leave goes to the menu at once).
  battle_report last_battle;
  bool show_last_battle = false;

  const char* type_name() const override { return "data_transform"; }
  void awake() override;
  void update() override;
  void on_destroy() override;
  void reflect(platform::reflector& r) override;

  // The session object of the running scene (the kept one), or null.
  static data_transform* find();
  static void global_tips(const std::string& s);
  static void bgm_audio_change(bgm_type b);
  // The text the notice panel shows now (empty while hidden).
  std::string tips_text() const;
  // The player's notice for a save that failed: "存档失败：" and the cause in the game's words
  // (storage full, folder not writable, ...), or the store's own reason for a rarer cause.
  static std::string save_failure_notice(const save_error& e);

 private:
  void show_error(const std::string& message, const std::string& stack);
  bool discarded_ = false;
  bool hears_save_failures_ = false;  // this copy set the save store's failure listener
  int log_token_ = 0;
};
