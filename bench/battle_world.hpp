#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "defense/game_manager.hpp"
#include "platform/app_settings.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "save/player_data.hpp"
#include "scenes/battlefield_nav.hpp"
#include "scenes/classical_scene.hpp"
#include "scenes/session_objects.hpp"

// A larger army is given a larger field, so it stands as densely as a smaller one does on the game's
// own: between loading the classical scene and its first frame (when the navmesh is traced), every
// length of the field (the rocks' places, the border walls, the walkable field) grows by k.
inline void widen_battlefield(platform::engine& w, float k) {
  if (k == 1) return;
  for (int i = 0;; ++i) {
    platform::game_object* o = w.find("obstacle_" + std::to_string(i));
    if (!o) break;
    o->set_position(o->position() * k);
    auto* box = o->get_component<platform::box_collider2d>();
    if (box && (box->size.x > 20 || box->size.y > 20)) box->size = box->size * k;  // the border walls
  }
  if (auto* nav = w.find_object_of_type<battlefield_nav>()) {
    nav->field_min = nav->field_min * k;
    nav->field_max = nav->field_max * k;
  }
}

// The defense battle as the game loads it, for a benchmark: a data folder of its own (removed at the
// end), the test settings, the player's record as `edit` leaves it, the classical scene loaded (its
// field widened by `field_scale`) and stepped once (its game manager standing).
class battle_world {
 public:
  battle_world(const std::string& name, uint64_t seed, const std::function<void(player_data&)>& edit,
               float field_scale = 1)
      : data_dir_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(data_dir_);
    platform::files::set_persistent_data_path(data_dir_);
    platform::log::set_echo(false);
    platform::app_settings s = platform::settings();
    s.fangchenmi_is_test = true;
    platform::set_settings(s);
    player_data p = player_data::load();
    edit(p);
    player_data::save(p);
    world_ = std::make_unique<platform::engine>(seed);
    world_->register_scene({"start", [](platform::engine&) {}});
    world_->register_scene({"classical_scene", [](platform::engine& e) {
                              build_session_objects(e);
                              build_classical_scene(e);
                            }});
    world_->load_scene_now("classical_scene");
    widen_battlefield(*world_, field_scale);
    world_->frame(0.02f);
    if (!game_manager::instance) std::abort();
  }
  ~battle_world() {
    world_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
  }
  battle_world(const battle_world&) = delete;
  battle_world& operator=(const battle_world&) = delete;

  platform::engine& world() { return *world_; }

 private:
  std::filesystem::path data_dir_;
  std::unique_ptr<platform::engine> world_;
};
