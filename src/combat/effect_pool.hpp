#pragma once
#include <cstdint>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "platform/object_template.hpp"

namespace platform {
class game_object;
}

// Short-lived looks of the battle (a bullet's impact, a heal's glow), made once and shown again: an
// effect whose time is up is hidden under the pool and kept for the next effect of its template, so
// a fight of thousands of hits makes no objects for them once its largest burst has been shown.
// Without a pool in the scene an effect is made and destroyed after its time, as any object.
class effect_pool : public platform::behaviour {
 public:
  static effect_pool* instance;  // the battle's pool, while it exists
  // Effects of the battle's impact template made when the pool starts (a burst of hits that many
  // at once shows without making any).
  int32_t impacts_up_front = 256;

  const char* type_name() const override { return "effect_pool"; }
  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;
  void reflect(platform::reflector& r) override;

  // Shows an effect of `t` for `seconds`: at `at` in the world, or at the origin of `parent` and
  // moving with it (then it goes if the parent goes first).
  static platform::game_object& show(platform::engine& w, const platform::object_template& t, platform::vec3 at,
                                     float seconds, platform::game_object* parent = nullptr);

  // Figures: effects shown now, and hidden ones waiting.
  int32_t shown_count() const { return static_cast<int32_t>(shown_.size()); }
  int32_t stock_count() const;

 private:
  struct shown_effect {
    platform::object_ref<platform::game_object> effect;
    const platform::object_template* from = nullptr;
    double until = 0;  // game time
  };
  struct stock {
    const platform::object_template* from = nullptr;
    std::vector<platform::object_ref<platform::game_object>> hidden;
  };
  platform::game_object& take(const platform::object_template& t);
  void put_back(const platform::object_template& t, platform::game_object& g);
  stock& stock_of(const platform::object_template& t);

  std::vector<shown_effect> shown_;  // in the order shown; the times of one template rise with it
  std::vector<stock> stocks_;
};
