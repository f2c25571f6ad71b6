#include "app/defense_bot.hpp"

#include <algorithm>
#include <set>

#include "combat/creature.hpp"
#include "combat/player.hpp"
#include "defense/buildings_space.hpp"
#include "defense/game_manager.hpp"
#include "defense/summon_solider_button.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/nav_agent.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_system.hpp"
#include "platform/world_space_button.hpp"
#include "save/player_data.hpp"

using namespace platform;
using game_library::creature_team;

namespace {
constexpr int bot_settle_frames = 25;  // frames the bot waits after a wave before it starts the next

// Weapons the bot buys first, per hero: strong fighters before cheap ones.
const std::vector<int32_t>& bot_preference(int32_t hero) {
  static const std::vector<int32_t> commander{7, 8, 9, 6, 16, 24, 1, 2};
  static const std::vector<int32_t> harold{29, 17, 24, 32, 31, 3, 28};
  static const std::vector<int32_t> none;
  switch (hero) {
    case 0: return commander;
    case 2: return harold;
    default: return none;
  }
}

int32_t bot_rank_of(int32_t hero, int32_t weapon) {
  const auto& p = bot_preference(hero);
  auto it = std::find(p.begin(), p.end(), weapon);
  return it == p.end() ? 1000 : static_cast<int32_t>(it - p.begin());
}

bool button_shown(const object_ref<ui_button>& b) { return b && b->owner().active_in_hierarchy(); }
}  // namespace

void defense_bot::fail(const std::string& what) { result_.invariant_failures.push_back(what); }

bool defense_bot::before_frame() {
  ++result_.frames;
  if (result_.frames > options_.frame_limit) {
    log::error("autoplay: the battle did not end within " + std::to_string(options_.frame_limit) + " frames");
    if (game_manager* m = game_manager::instance) {
      result_.waves_cleared = m->is_start_wave ? m->wave - 1 : m->wave;
      result_.gold_left = m->glod_coin;
      // What kept the wave from ending, for the log.
      std::string left;
      for (const auto* side : {&m->enemys, &m->players})
        for (const auto& r : *side)
          if (const creature* c = r.get()) {
            const vec2 p = c->owner().position().xy();
            const creature* t = c->target.get();
            left += " " + c->owner().name + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") hp " +
                    std::to_string(c->hp) + " target " + (t ? t->owner().name : std::string("none")) + " agent " +
                    std::to_string(c->this_n ? static_cast<int>(c->this_n->state()) : -1) + ";";
          }
      log::error("autoplay: enemies left:" + left);
    }
    return false;
  }
  const std::string& scene = world_.active_scene_name();
  if (stage_ == stage::boot && scene == "main_menu") stage_ = stage::menu;
  switch (stage_) {
    case stage::boot: break;  // the gate lets the player in by itself
    case stage::menu:
      // The menu's battle buttons only show a notice: the battle is reached by its name.
      if (wait_++ < 2) break;
      wait_ = 0;
      errors_before_ = log::error_count();
      world_.load_scene("classical_scene");
      stage_ = stage::battle;
      break;
    case stage::battle:
      if (scene == "classical_scene" && game_manager::instance) in_battle(*game_manager::instance);
      break;
    case stage::left: return false;
  }
  return stage_ != stage::left;
}

void defense_bot::in_battle(game_manager& m) {
  if (steps_before_ == 0) steps_before_ = world_.time().fixed_step_count;
  result_.steps = world_.time().fixed_step_count - steps_before_;
  if (result_.frames % 50 == 0) check_invariants(m);
  if (button_shown(m.back_menu_button) && world_.time().time_scale == 0) {
    leave(m, "defeat");
    return;
  }
  build_buildings(m);
  if (m.is_start_wave) {
    // Kills pay gold during the wave: it goes into soldiers at once.
    buy_soldiers(m);
    wait_ = 0;
    return;
  }
  result_.waves_cleared = m.wave;
  if (m.wave >= options_.waves) {
    leave(m, "left");
    return;
  }
  buy_soldiers(m);
  if (wait_++ < bot_settle_frames || !button_shown(m.wave_button)) return;
  wait_ = 0;
  world_.ui().simulate_click(m.wave_button->owner());
}

// Taps the best summon entry the gold pays for, one a frame, while the cap allows.
void defense_bot::buy_soldiers(game_manager& m) {
  if (m.now_man_num >= m.max_man_num) return;
  game_object* list = m.soldiers_transform.get();
  if (!list) return;
  summon_solider_button* best = nullptr;
  for (game_object* o : list->children()) {
    auto* b = o->get_component<summon_solider_button>();
    if (!b || o->destroy_pending() || b->type_id != 1 || b->shown_price <= 0) continue;
    if (b->shown_price > m.glod_coin) continue;
    if (!best || bot_rank_of(options_.hero, b->this_info.x) < bot_rank_of(options_.hero, best->this_info.x) ||
        (bot_rank_of(options_.hero, b->this_info.x) == bot_rank_of(options_.hero, best->this_info.x) &&
         b->shown_price > best->shown_price))
      best = b;
  }
  if (!best) return;
  int32_t before = m.now_man_num;
  world_.ui().simulate_click(best->owner());
  if (m.now_man_num == before + 1) ++result_.soldiers_bought;
  else fail("a summon within the cap and the gold did not take place");
}

// Once the soldiers fill the cap the gold piles up: it goes into the first offer of an empty build
// spot (only hero 2 has one). The bot taps the spot (its panel rises), then the offer a frame later.
void defense_bot::build_buildings(game_manager& m) {
  if (m.now_man_num < m.max_man_num) return;
  for (const auto& ref : m.all_building_spaces) {
    auto* s = ref ? ref->get_component<buildings_space>() : nullptr;
    if (!s || s->now_able_id != -1 || s->can_build_id.empty()) continue;
    world_space_button* b = s->select_buttons[0].get();
    if (!b || m.glod_coin < s->price_of(s->can_build_id[0])) return;
    if (!b->owner().active_in_hierarchy()) {
      s->set_plane_up();
      return;
    }
    world_.ui().simulate_click(b->owner());
    s->set_plane_down();
    if (s->now_able_id == s->can_build_id[0]) ++result_.buildings_built;
    else fail("a building the gold pays for was not built");
    return;
  }
}

void defense_bot::leave(game_manager& m, const char* how) {
  result_.result = how;
  result_.gold_left = m.glod_coin;
  result_.waves_cleared = m.is_start_wave ? m.wave - 1 : m.wave;
  check_invariants(m);
  coins_before_ = player_data::load().glod_coin;
  const int32_t expected = static_cast<int32_t>(static_cast<float>(m.glod_coin / 10) * 0.3f);
  auto& button = result_.result == "defeat" ? m.back_menu_button : m.return_menu_button;
  if (!button_shown(button) || !world_.ui().simulate_click(button->owner())) fail("the leave button cannot be clicked");
  result_.coins_credited = player_data::load().glod_coin - coins_before_;
  if (result_.coins_credited != expected)
    fail("coins credited " + std::to_string(result_.coins_credited) + " != " + std::to_string(expected));
  stage_ = stage::left;
}

void defense_bot::check_invariants(game_manager& m) {
  auto check_side = [&](const std::vector<object_ref<creature>>& side, creature_team team, const char* name) {
    std::set<const creature*> seen;
    for (const auto& r : side) {
      const creature* c = r.get();
      if (!c) {
        fail(std::string(name) + " holds a creature that is gone");
        continue;
      }
      if (c->team != team) fail(std::string(name) + " holds " + c->owner().name + " of the other team");
      if (!seen.insert(c).second) fail(std::string(name) + " holds " + c->owner().name + " twice");
    }
  };
  check_side(m.players, creature_team::player, "players");
  check_side(m.enemys, creature_team::enemy, "enemys");
  int32_t counted = 0;
  for (const auto& r : m.players)
    if (const creature* c = r.get())
      if (const auto* s = world_.as<player>(*c); s && s->remove_maxmannum) ++counted;
  if (counted != m.now_man_num)
    fail("now_man_num " + std::to_string(m.now_man_num) + " != " + std::to_string(counted) + " counted soldiers");
  if (m.now_man_num < 0 || m.now_man_num > m.max_man_num)
    fail("now_man_num " + std::to_string(m.now_man_num) + " outside 0.." + std::to_string(m.max_man_num));
  if (m.glod_coin < 0) fail("gold below 0");
  if (log::error_count() != errors_before_)
    fail(std::to_string(log::error_count() - errors_before_) + " errors or exceptions in the log");
  // One report of each kind is enough.
  auto& f = result_.invariant_failures;
  std::sort(f.begin(), f.end());
  f.erase(std::unique(f.begin(), f.end()), f.end());
}
