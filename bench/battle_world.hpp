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
#include "platform/engine.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "save/player_data.hpp"
#include "scenes/classical_scene.hpp"
#include "scenes/session_objects.hpp"

// The defense battle as the game loads it, for a benchmark: a data folder of its own (removed at the
// end), the test settings, the player's record as `edit` leaves it, the classical scene loaded and
// stepped once (its game manager standing).
class battle_world {
 public:
  battle_world(const std::string& name, uint64_t seed, const std::function<void(player_data&)>& edit)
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
