#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/engine.hpp"

class survivor_mode_manager;
class survivor_ui_manager;

// What a scene holds at one moment (the figures a benchmark reports next to its timings).
struct scene_census {
  int32_t monsters = 0;     // monsters in play (the run manager's count)
  int32_t burning = 0;      // monsters burning
  int32_t projectiles = 0;  // projectiles in flight (not yet stopped or parked)
  int32_t drones = 0;
  int32_t damage_numbers = 0;  // damage numbers on screen
  int32_t exp_points = 0;
};
scene_census take_census(platform::engine& e);

// A survival scene put into its late-run state: second 700, cap 210, a crowd of monsters around an
// invulnerable player, the gun firing on auto-aim, three drones, burning monsters and a stream of
// damage numbers. With `monsters` above the cap it is the stress scene (not reachable in play).
//
// The crowd is topped up between frames (`top_up`), so every measured frame sees the same load;
// the player's level is out of reach of the experience it collects, so no talent choice pauses
// the run while it is measured.
class peak_scene {
 public:
  struct options {
    int32_t monsters = 230;
    bool keep_spawning = true;  // the run manager spawns at the cap of second 700
    // Only the pooled paths run: kills drop no experience and stopped shots leave no hit effect
    // (both are built afresh by design), so what allocates is what the pools should cover.
    bool pooled_paths_only = false;
    bool refill_at_edge = false;  // top-ups join at the crowd's edge instead of inside it
    int32_t arm = 3;              // the weapon in hand (the light machine gun)
  };
  explicit peak_scene(const options& o);
  ~peak_scene();
  platform::engine& world() { return *world_; }
  void frame() { world_->frame(0.02f); }
  void top_up() { top_up(options_.monsters); }
  bool paused() const;
  int32_t monsters_alive() const;
  scene_census census() const { return take_census(*world_); }
  survivor_mode_manager* manager = nullptr;
  survivor_ui_manager* hud = nullptr;

 private:
  void top_up(int32_t monsters);
  options options_;
  std::filesystem::path data_dir_;
  std::unique_ptr<platform::engine> world_;
  uint32_t spawn_seed_ = 3;
  bool crowd_placed_ = false;
};
