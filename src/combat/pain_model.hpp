#pragma once
#include "combat/enemy.hpp"
#include "platform/object_ref.hpp"

namespace platform {
class ui_text;
}

// The training dummy of the damage-test room: an enemy that never moves, aims or fights, with a
// billion hp, that reports the damage it takes. Its numbers start again once 0.85 s have passed
// without a hit on its hp.
class pain_model : public enemy {
 public:
  platform::object_ref<platform::ui_text> pain_text;  // the report: total damage and damage per second
  float all_pain = 0;                                 // hp damage since the last reset
  float dps = 0;                                      // damage per second since the last reset
  float pain_time = 0;                                // seconds since the last reset
  float check_timer = 0;                              // seconds since the last hp damage

  void dead_trigger() override;  // leaves enemys
  void find_target() override {}
  void arm_rotate() override {}
  void took_hp_damage(float h) override { count_pain(h); }

  const char* type_name() const override { return "pain_model"; }
  void start() override;
  void fixed_update() override;  // statistics and the report
  void reflect(platform::reflector& r) override;

  // Counts `h` hp damage of one hit.
  void count_pain(float h);

 private:
  // What the report shows now (total, per second, language): it is made again only when that changes.
  struct report_key {
    float all_pain;
    float dps;
    int32_t language;
    bool operator==(const report_key&) const = default;
  };
  report_key shown_report_key_{0, 0, -2};  // -2: nothing shown yet
};
