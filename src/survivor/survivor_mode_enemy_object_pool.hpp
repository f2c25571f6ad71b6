#pragma once
#include <cstdint>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/object_ref.hpp"
#include "platform/object_template.hpp"
#include "platform/ring_queue.hpp"

// Keeps dead monsters per kind and hands them out again, restarted with the values of the moment.
// It never shrinks; monsters culled by distance are destroyed and never come back.
class survivor_mode_enemy_object_pool : public platform::behaviour {
 public:
  static survivor_mode_enemy_object_pool* instance;

  std::vector<const platform::object_template*> enemy_objects;                            // monster template per kind
  std::vector<platform::ring_queue<platform::object_ref<platform::game_object>>> enemys;  // inactive monsters per kind

  const char* type_name() const override { return "survivor_mode_enemy_object_pool"; }
  void reflect(platform::reflector& r) override;
  void awake() override;
  void on_destroy() override;

  // Activates a monster of kind `id` at `p` (made from its template when none is parked).
  platform::game_object& creat_enemy(int32_t id, platform::vec3 p);
  // Parks a dead monster.
  void return_enemy(int32_t id, platform::game_object& g);

 private:
  void check_kind(int32_t id) const;
  std::vector<size_t> made_;  // monsters made per kind: each has a parking slot kept for it
};
