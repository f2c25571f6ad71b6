#include "survivor/survivor_mode_enemy_object_pool.hpp"

#include "platform/reflector.hpp"

#include <stdexcept>

#include "platform/engine.hpp"
#include "survivor/survivor_enemy.hpp"

using namespace platform;

survivor_mode_enemy_object_pool* survivor_mode_enemy_object_pool::instance = nullptr;

void survivor_mode_enemy_object_pool::awake() {
  instance = this;
  enemys.assign(enemy_objects.size(), {});
}

void survivor_mode_enemy_object_pool::on_destroy() {
  if (instance == this) instance = nullptr;
}

void survivor_mode_enemy_object_pool::check_kind(int32_t id) const {
  if (id < 0 || static_cast<size_t>(id) >= enemy_objects.size() || !enemy_objects[static_cast<size_t>(id)])
    throw std::out_of_range("no monster template for kind " + std::to_string(id) + " (" +
                            std::to_string(enemy_objects.size()) + " kinds)");
}

game_object& survivor_mode_enemy_object_pool::creat_enemy(int32_t id, vec3 p) {
  check_kind(id);
  if (enemys.size() < enemy_objects.size()) enemys.resize(enemy_objects.size());
  auto& parked = enemys[static_cast<size_t>(id)];
  // Parked monsters destroyed with their scene part are skipped.
  while (!parked.empty() && !parked.front()) parked.pop_front();
  if (parked.empty()) {
    // A slot for it to park in later, so a wave of deaths never grows the pool in the middle of play.
    if (made_.size() < enemy_objects.size()) made_.resize(enemy_objects.size());
    parked.reserve(++made_[static_cast<size_t>(id)]);
    parked.push_back(world().instantiate(*enemy_objects[static_cast<size_t>(id)], p, 0));
  }
  game_object* g = parked.front().get();
  parked.pop_front();
  g->set_position(p);
  if (auto* e = g->get_component<survivor_enemy>()) {
    try {
      e->restart();
    } catch (...) {
      // A monster whose set-up failed (e.g. its table row is missing) goes back to the pool unseen:
      // it never walks, dies, counts as a kill or drops experience.
      g->set_active(false);
      enemys[static_cast<size_t>(id)].push_front(g);
      throw;
    }
  }
  g->set_active(true);
  return *g;
}

void survivor_mode_enemy_object_pool::return_enemy(int32_t id, game_object& g) {
  check_kind(id);
  enemys[static_cast<size_t>(id)].push_back(&g);
  g.set_active(false);
}

void survivor_mode_enemy_object_pool::reflect(platform::reflector& r) {
  r.field("enemy_objects", enemy_objects);
  r.field("enemys", enemys);
  r.field("instance", instance);
}
