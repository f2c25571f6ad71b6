#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/object_template.hpp"
#include "platform/ui_text.hpp"

namespace game_library {
struct enemy_textasset;
}

// Before each wave, what it can bring: the kinds of attacker (drawn as icons with their names), its
// boss and the weight its ordinary spawns spend. It only reads the battle: the waves draw exactly
// what they drew without it.
class wave_preview : public platform::behaviour {
 public:
  struct forecast {
    std::vector<int32_t> kinds;  // enemy ids the wave can bring: its pool's kinds of weight 1 to 4 and their splits
    int32_t boss = -1;           // the boss it brings; -1 none
    int32_t budget = 0;          // weight points its ordinary spawns spend (0 on a boss wave)
  };

  int32_t wave = 0;                                     // the wave previewed (the next one); 0 while a wave runs
  std::vector<int32_t> kinds;                           // enemy ids it can bring
  int32_t boss = -1;                                    // its boss; -1 none
  int32_t budget = 0;                                   // its weight budget
  platform::object_ref<platform::game_object> panel;    // shown between waves
  platform::object_ref<platform::ui_text> title_text;   // "Next wave: N"
  platform::object_ref<platform::ui_text> budget_text;  // the weight budget
  platform::object_ref<platform::game_object> kinds_transform;  // one item per kind, the boss first
  const platform::object_template* kind_perfab = nullptr;       // an item: picture (child 0), name (child 1)
  std::vector<std::string> kind_icons;                          // picture per enemy id

  const char* type_name() const override { return "wave_preview"; }
  void update() override;
  void reflect(platform::reflector& r) override;

  // What wave `next_wave` brings with the pool as it stands before the wave starts.
  static forecast of(const std::vector<int32_t>& pool, int32_t next_wave,
                     const std::vector<game_library::enemy_textasset>& table);

 private:
  void show(int32_t next_wave);
  void add_item(int32_t kind, const std::string& name, bool is_boss);
  int32_t shown_language_ = -1;
};
