#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/engine.hpp"

class survivor_mode_manager;
class survivor_ui_manager;

// A survival scene put into its late-run state: second 700, cap 210, a crowd of monsters around an
// invulnerable player, the gun firing on auto-aim, three drones, burning monsters and a stream of
// damage numbers. With `monsters` above the cap it is the stress scene (not reachable in play).
class peak_scene {
 public:
  explicit peak_scene(int32_t monsters = 230, bool keep_spawning = true);
  ~peak_scene();
  platform::engine& world() { return *world_; }
  void frame() { world_->frame(0.02f); }
  int32_t monsters_alive() const;
  int32_t projectiles_in_flight() const;
  survivor_mode_manager* manager = nullptr;
  survivor_ui_manager* hud = nullptr;

 private:
  void top_up(int32_t monsters);
  std::filesystem::path data_dir_;
  std::unique_ptr<platform::engine> world_;
};
