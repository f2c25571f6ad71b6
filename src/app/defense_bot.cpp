#include "app/defense_bot.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "combat/arm.hpp"
#include "combat/creature.hpp"
#include "combat/hero.hpp"
#include "combat/player.hpp"
#include "defense/game_manager.hpp"
#include "defense_ui/buildings_space.hpp"
#include "defense_ui/defense_hud.hpp"
#include "defense_ui/skill_button.hpp"
#include "defense_ui/summon_solider_button.hpp"
#include "platform/camera.hpp"
#include "platform/camera_follow.hpp"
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

// Weapons the bot buys first, per hero, by what one soldier of each holds out for alone with the
// same economy (the assault rifleman at 20 gold outlasts the dearer kinds place for place, so a
// place goes to something else only where that did better). The bot also sends the weakest
// soldier away for one higher on this list once the gold and its refund pay for it.
const std::vector<int32_t>& bot_preference(int32_t hero) {
  static const std::vector<int32_t> lists[4] = {{7, 24, 8, 16, 2, 9, 6, 1},
                                                {24, 5, 26, 10, 21, 20, 11, 13},
                                                {24, 28, 17, 1, 32, 29, 3, 31},
                                                {23, 24, 19, 18, 2, 22, 14, 13}};
  static const std::vector<int32_t> none;
  return hero >= 0 && hero < 4 ? lists[hero] : none;
}

int32_t bot_rank_of(int32_t hero, int32_t weapon) {
  const auto& p = bot_preference(hero);
  auto it = std::find(p.begin(), p.end(), weapon);
  return it == p.end() ? 1000 : static_cast<int32_t>(it - p.begin());
}

// Soldier talents the bot takes first: damage and health before magazines and odd trades.
int32_t bot_talent_rank(int32_t id) {
  static const std::vector<int32_t> order{7,  15, 1,  0,  2,  8,  21, 22, 5,  9,  20, 3,
                                          19, 13, 16, 18, 23, 10, 11, 17, 14, 12, 4,  6};
  auto it = std::find(order.begin(), order.end(), id);
  return it == order.end() ? 1000 : static_cast<int32_t>(it - order.begin());
}

// What the panel asks for a weapon's soldier (the dismiss entry's price is the same).
int32_t summon_price_of(const game_manager& m, int32_t weapon) {
  return summon_solider_button::summon_price(arm::set_base_value(weapon).price, m.select_hero, m.hero_level);
}

bool button_shown(const object_ref<ui_button>& b) { return b && b->owner().active_in_hierarchy(); }

// The battle screen on the manager's object.
defense_hud& screen_of(const game_manager& m) {
  auto* h = m.owner().get_component<defense_hud>();
  if (!h) throw std::runtime_error("the battle manager has no screen");
  return *h;
}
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
  if (button_shown(screen_of(m).back_menu_button) && world_.time().time_scale == 0) {
    leave(m, "defeat");
    return;
  }
  use_skills(m);
  build_buildings(m);
  if (m.is_start_wave) {
    // Kills pay gold during the wave: it goes into soldiers at once.
    buy_soldiers(m);
    wait_ = 0;
    return;
  }
  result_.waves_cleared = m.wave;
  if (take_retreat(m)) return;
  if (m.wave >= options_.waves) {
    leave(m, "left");
    return;
  }
  choose_talent(m);
  buy_soldiers(m);
  if (upgrade_soldiers(m)) wait_ = 0;
  if (wait_++ < bot_settle_frames || !button_shown(screen_of(m).wave_button)) return;
  wait_ = 0;
  world_.ui().simulate_click(screen_of(m).wave_button->owner());
}

// The summon entry highest on the bot's list that the gold pays for (the dearer of equal ranks).
summon_solider_button* defense_bot::best_summon_entry(game_manager& m, int32_t gold) const {
  game_object* list = screen_of(m).soldiers_transform.get();
  if (!list) return nullptr;
  summon_solider_button* best = nullptr;
  for (game_object* o : list->children()) {
    auto* b = o->get_component<summon_solider_button>();
    if (!b || o->destroy_pending() || b->type_id != 1 || b->shown_price <= 0) continue;
    if (b->shown_price > gold) continue;
    if (!best || bot_rank_of(options_.hero, b->this_info.x) < bot_rank_of(options_.hero, best->this_info.x) ||
        (bot_rank_of(options_.hero, b->this_info.x) == bot_rank_of(options_.hero, best->this_info.x) &&
         b->shown_price > best->shown_price))
      best = b;
  }
  return best;
}

// Taps the best summon entry the gold pays for, one a frame, while the cap allows.
void defense_bot::buy_soldiers(game_manager& m) {
  if (m.now_man_num >= m.max_man_num || dismissing_) return;
  summon_solider_button* best = best_summon_entry(m, m.glod_coin);
  if (!best) return;
  int32_t before = m.now_man_num;
  world_.ui().simulate_click(best->owner());
  if (m.now_man_num == before + 1) ++result_.soldiers_bought;
  else fail("a summon within the cap and the gold did not take place");
}

// The soldier that holds a place and stands lowest on the bot's list (the first of equal ranks).
creature* defense_bot::weakest_soldier(game_manager& m) const {
  creature* worst = nullptr;
  for (const auto& r : m.players) {
    creature* c = r.get();
    const auto* s = c ? world_.as<player>(*c) : nullptr;
    if (!s || !s->remove_maxmannum || world_.as<hero>(*c)) continue;
    if (!worst || bot_rank_of(options_.hero, c->arm_id) > bot_rank_of(options_.hero, worst->arm_id)) worst = c;
  }
  return worst;
}

// Between waves with the cap full, the weakest soldier is sent away when its refund and the gold
// pay for one higher on the list: the panel switches to the dismiss list, the soldier's entry and
// its confirm are tapped (the entries take their taps from the frame after they are made), and
// the panel switches back, where buy_soldiers fills the freed place.
bool defense_bot::upgrade_soldiers(game_manager& m) {
  ui_button* toggle = screen_of(m).summon_return_solider_button.get();
  game_object* list = screen_of(m).soldiers_transform.get();
  if (!toggle || !list) return false;
  if (!dismissing_) {
    if (m.now_man_num < m.max_man_num) return false;
    creature* worst = weakest_soldier(m);
    if (!worst) return false;
    const int32_t rank = bot_rank_of(options_.hero, worst->arm_id);
    const int32_t price = worst->arm_id >= 0 ? summon_price_of(m, worst->arm_id) : 0;
    const float health = worst->final_maxhp() > 0 ? worst->hp / worst->final_maxhp() : 0;
    const int32_t refund = summon_solider_button::dismiss_refund(price, m.select_hero, m.hero_level, health);
    summon_solider_button* better = best_summon_entry(m, m.glod_coin + refund);
    if (!better || bot_rank_of(options_.hero, better->this_info.x) >= rank) return false;
    dismissing_ = worst;
    upgrade_frames_ = 0;
    world_.ui().simulate_click(toggle->owner());  // to the dismiss list
    return true;
  }
  if (++upgrade_frames_ > 10) {
    fail("a soldier could not be sent away for a better one");
    dismissing_ = nullptr;
    return false;
  }
  summon_solider_button* entry = nullptr;
  for (game_object* o : list->children())
    if (auto* b = o->get_component<summon_solider_button>(); b && !o->destroy_pending() && b->type_id == 0)
      if (b->solider_c.get() == dismissing_.get()) entry = b;
  if (!entry || entry->owner().child_count() <= 4) return true;  // the list is still being made
  const int32_t before = m.now_man_num;
  world_.ui().simulate_click(entry->owner());
  world_.ui().simulate_click(*entry->owner().child(4));
  if (m.now_man_num != before - 1) fail("a soldier sent away gave back no place");
  else ++result_.soldiers_dismissed;
  dismissing_ = nullptr;
  world_.ui().simulate_click(toggle->owner());  // back to the summon list
  return true;
}

// Hero skills go off as soon as they are ready while enemies are on the field: the slot is tapped
// to open its panel, then the skill's name. A hero copy on the field is steered by keys and mouse.
void defense_bot::use_skills(game_manager& m) {
  steer_hero_copy(m);
  if (!m.is_start_wave || m.enemys.empty()) return;
  const camera_follow* f = camera_follow::of_main_camera(world_);
  for (const auto& r : screen_of(m).skill_button_list) {
    ui_button* slot = r.get();
    auto* s = slot && slot->owner().active_in_hierarchy() ? slot->owner().get_component<skill_button>() : nullptr;
    ui_button* use = s ? s->activation_button() : nullptr;
    if (!use || s->this_action == skill_button::skill_action::none || !use->interactable ||
        !(s->this_skill.now_cd > s->this_skill.cd))
      continue;
    if (s->this_action == skill_button::skill_action::hero_copy && f && f->follow_target()) continue;
    if (s->this_action == skill_button::skill_action::shield_burst && !shield_meets_enemy(m)) continue;
    if (!use->owner().active_in_hierarchy()) world_.ui().simulate_click(slot->owner());
    if (!world_.ui().simulate_click(use->owner())) fail("a ready skill could not be used");
  }
}

void defense_bot::let_go_of_copy() {
  if (!steering_) return;
  input_state& in = world_.input();
  in.horizontal = in.vertical = 0;
  in.mouse_held[0] = false;
  steering_ = false;
}

// A shield burst pays only where a shielded creature has an enemy within its blast.
bool defense_bot::shield_meets_enemy(game_manager& m) const {
  const float reach = 0.15f * skill_button::burst_scale + 0.4f;  // the blast's radius and a body's
  for (const auto& p : m.players) {
    const creature* c = p.get();
    if (!c || !(c->shield > 0)) continue;
    for (const auto& e : m.enemys)
      if (const creature* k = e.get(); k && distance(c->owner().position().xy(), k->owner().position().xy()) < reach)
        return true;
  }
  return false;
}

// The copy walks up to the nearest enemy until it is 5 units away and fires at it (the camera
// follows the copy, so the aim is the pointer's offset from the screen centre).
void defense_bot::steer_hero_copy(game_manager& m) {
  const hero* copy = nullptr;
  for (const auto& r : m.players)
    if (const creature* c = r.get())
      if (const hero* h = world_.as<hero>(*c)) copy = h;
  input_state& in = world_.input();
  if (!copy) {
    let_go_of_copy();
    return;
  }
  steering_ = true;
  const vec2 here = copy->owner().position().xy();
  const creature* nearest = nullptr;
  float best = 0;
  for (const auto& r : m.enemys)
    if (const creature* c = r.get(); c && c->can_find) {
      const float d = distance(here, c->owner().position().xy());
      if (!nearest || d < best) nearest = c, best = d;
    }
  in.mouse_held[0] = nearest != nullptr;
  in.horizontal = in.vertical = 0;
  if (!nearest) return;
  const vec2 to = nearest->owner().position().xy() - here;
  const camera* cam = world_.main_camera();
  const float pixels_per_unit = cam ? canvas_height / (2 * cam->orthographic_size) : 40;
  in.mouse_position = vec2{canvas_width / 2, canvas_height / 2} + to * pixels_per_unit;
  if (best > 5) {
    if (std::abs(to.x) > 0.5f) in.horizontal = to.x > 0 ? 1.0f : -1.0f;
    if (std::abs(to.y) > 0.5f) in.vertical = to.y > 0 ? 1.0f : -1.0f;
  }
}

// Once the soldiers fill the cap the gold piles up: it goes into the first offer of an empty build
// spot (only hero 2 has one). The bot taps the spot (its panel rises), then the offer a frame later.
void defense_bot::build_buildings(game_manager& m) {
  if (m.now_man_num < m.max_man_num) return;
  for (const auto& ref : screen_of(m).all_building_spaces) {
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

// With the talent choice open: taps every card to read it, then the best one and the confirm.
void defense_bot::choose_talent(game_manager& m) {
  game_object* plane = screen_of(m).soldier_deskill_plane.get();
  game_object* cards = screen_of(m).soldier_deskill_button_transform.get();
  if (!plane || !plane->active_in_hierarchy() || !cards) return;
  game_object* best = nullptr;
  int32_t best_id = -1;
  for (game_object* card : std::vector<game_object*>(cards->children())) {
    if (card->destroy_pending() || !world_.ui().simulate_click(*card)) continue;
    const int32_t id = m.now_select_soldier_deskill_id;
    if (!best || bot_talent_rank(id) < bot_talent_rank(best_id)) {
      best = card;
      best_id = id;
    }
  }
  if (best) world_.ui().simulate_click(*best);
  if (!button_shown(screen_of(m).sure_select_soldier_deskill_button) ||
      !world_.ui().simulate_click(screen_of(m).sure_select_soldier_deskill_button->owner()))
    fail("the talent choice cannot be confirmed");
  if (best && (m.player_select_soldier_deskill.empty() || m.player_select_soldier_deskill.back() != best_id))
    fail("the talent tapped last was not the one taken");
  else if (best) ++result_.talents_taken;
  if (plane->active_self()) fail("the talent choice stayed open after the confirm");
}

void defense_bot::leave(game_manager& m, const char* how) {
  result_.result = how;
  result_.gold_left = m.glod_coin;
  result_.waves_cleared = m.is_start_wave ? m.wave - 1 : m.wave;
  check_invariants(m);
  let_go_of_copy();
  coins_before_ = player_data::load().glod_coin;
  const bool retreat = result_.result == "retreat";
  const int32_t expected =
      retreat ? m.fall_back_glod_coin : static_cast<int32_t>(static_cast<float>(m.glod_coin / 10) * 0.3f);
  auto& button = retreat                      ? screen_of(m).fall_back_button
                 : result_.result == "defeat" ? screen_of(m).back_menu_button
                                              : screen_of(m).return_menu_button;
  if (!button_shown(button) || !world_.ui().simulate_click(button->owner())) fail("the leave button cannot be clicked");
  result_.coins_credited = player_data::load().glod_coin - coins_before_;
  if (result_.coins_credited != expected)
    fail("coins credited " + std::to_string(result_.coins_credited) + " != " + std::to_string(expected));
  stage_ = stage::left;
}

// The retreat offer after every 20th wave: the bot takes it when it is ahead, its wave target met
// with the wave just cleared, since a retreat pays a tenth of the gold and the return button only
// three tenths of that.
bool defense_bot::take_retreat(game_manager& m) {
  game_object* offer = screen_of(m).fall_back_plane.get();
  if (!offer || !offer->active_in_hierarchy() || m.wave < options_.waves) return false;
  if (!button_shown(screen_of(m).fall_back_button)) return false;
  leave(m, "retreat");
  return true;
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
