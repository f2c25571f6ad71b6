/*
 * Plays a survival run by looking at the world's objects before each frame and answering with
 * simulated clicks and held input. The stage only moves forward, from boot through menu, selection
 * and run to collected, and before_frame calls the handler of the current one. During the run the
 * panel the HUD shows decides between steering, picking a talent and finishing. The baselines
 * stored just before the start click are what the coins and log errors are measured against at the
 * end.
 */
#include "app/autoplay_bot.hpp"

#include <algorithm>
#include <cmath>

#include "data/talent.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/physics_world.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"
#include "save/player_data.hpp"
#include "survivor/exp_point.hpp"
#include "survivor/launcher_survivor_mode.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor/survivor_select_character_ui.hpp"
#include "survivor/survivor_summon.hpp"
#include "survivor_ui/survivor_ui_manager.hpp"

using namespace platform;
namespace talent = game_library::talent;

namespace {
constexpr float crowd_radius = 9.0f;   // monsters closer than this push the bot away
constexpr float pickup_radius = 7.0f;  // experience this close pulls it in
constexpr float flee_distance = 2.6f;  // a monster this close makes the bot stop firing and run
}  // namespace

// A failed click is logged and returned, not thrown. in_menu ignores the result, so a button
// missing there is simply tried again a few frames later.
bool autoplay_bot::click(const std::string& path) {
  game_object* o = world_.find(path);
  if (!o || !world_.ui().simulate_click(*o)) {
    log::error("autoplay: cannot click " + path);
    return false;
  }
  return true;
}

// The frame is counted before the test, so with a limit of 60000 the call number 60001 gives up.
// The result then still says "unfinished", which the runner counts as a failure.
bool autoplay_bot::before_frame() {
  ++result_.frames;
  if (result_.frames > options_.frame_limit) {
    log::error("autoplay: the run did not end within " + std::to_string(options_.frame_limit) + " frames");
    return false;
  }
  const std::string& scene = world_.active_scene_name();
  // Each step also asks for the stage before it, so a scene name seen out of order changes
  // nothing. The new stage's handler runs in this same call.
  if (stage_ == stage::boot && scene == "main_menu") stage_ = stage::menu;
  if (stage_ == stage::menu && scene == "survivor_scene") stage_ = stage::selection;
  switch (stage_) {
    case stage::boot: break;  // the gate lets the player in by itself
    case stage::menu: in_menu(); break;
    case stage::selection: in_selection(); break;
    case stage::run: in_run(); break;
    case stage::collected: return false;
  }
  // A handler may have reached the last stage during this call, and the caller must not draw
  // another frame for it.
  return stage_ != stage::collected;
}

void autoplay_bot::in_menu() {
  // One frame for the menu to settle, then map and start.
  if (wait_++ < 2) return;
  // Starting the count again makes the three clicks repeat on every third call until the scene
  // changes. in_selection goes on counting with the same field.
  wait_ = 0;
  click("Canvas/main_menu/tabs/survivor_tab");
  click("Canvas/survivor_panel/maps/map_" + std::to_string(options_.map));
  click("Canvas/survivor_panel/start_button");
}

// Picks the character, presses the weapon button once per call, then starts. With weapon 2, the
// first call past the wait clicks the character and the weapon button, the second clicks the
// weapon button again and the third starts the run. With weapon 0 all of it happens in one call.
void autoplay_bot::in_selection() {
  auto* sel = world_.find_object_of_type<survivor_select_character_ui>();
  if (!sel) return;
  if (wait_++ < 1) return;  // its start has to build the items first
  game_object* items = sel->character_transform.get();
  // No weapon click yet also means that the character has not been picked, so later calls skip
  // this block.
  if (weapon_clicks_ == 0) {
    if (!items || options_.character >= items->child_count() ||
        !world_.ui().simulate_click(*items->child(options_.character))) {
      log::error("autoplay: cannot pick character " + std::to_string(options_.character));
      // Ends the session at once instead of waiting for the frame limit; the result stays
      // "unfinished".
      stage_ = stage::collected;
      return;
    }
  }
  if (weapon_clicks_ < options_.weapon) {
    if (auto* b = sel->right_button.get()) world_.ui().simulate_click(b->owner());
    ++weapon_clicks_;
    return;
  }
  // Taken right before the start click, so that only coins and errors from here on are put down to
  // the run.
  coins_before_ = player_data::load().glod_coin;
  errors_before_ = log::error_count();
  if (auto* b = sel->start_button.get()) world_.ui().simulate_click(b->owner());
  stage_ = stage::run;
  wait_ = 0;
}

void autoplay_bot::in_run() {
  auto* hud = world_.find_object_of_type<survivor_ui_manager>();
  auto* m = world_.find_object_of_type<survivor_mode_manager>();
  survivor_player* p = survivor_player::instance;
  if (!hud || !m || !p || !m->game_is_start) return;
  // Written again on each running frame, so a shorter time set by the game in between does not
  // last.
  if (options_.invulnerable) p->wudi_during = 1e9f;
  // Sampled on each running frame, because a dip below zero that recovers would not show at the
  // end. The field starts at 0, so positive counts never change it.
  lowest_spider_num_ = std::min(lowest_spider_num_, survivor_summon::spider_num);
  if (!hud->is_auto_attack)
    if (auto* b = hud->auto_attack_button.get()) world_.ui().simulate_click(b->owner());
  // An open panel returns before steering, so the bot leaves the input as it last set it.
  switch (hud->shown_panel()) {
    case survivor_ui_manager::panel::reward: finish(*hud, *m, *p); return;
    case survivor_ui_manager::panel::deskill: pick_talent(*hud); return;
    default: break;
  }
  steer(*p, *m);
}

// Fires while the crowd keeps its distance and runs (at full speed, the gun quiet) when a monster
// comes close: firing slows the character below a monster's pace. The way out is away from the
// crowd (closer monsters weigh more), drifting to experience nearby and circling the start.
void autoplay_bot::steer(survivor_player& p, survivor_mode_manager& m) {
  vec2 me = p.owner().position().xy();
  vec2 away{};
  float nearest = 1e9f;
  world_.physics().overlap_circle_all(me, crowd_radius, m.enemy_layer, near_);
  for (collider2d* c : near_) {
    game_object& body = c->body_object();
    vec2 d = me - body.position().xy();
    auto* e = body.get_component<survivor_enemy>();
    // A monster with id 4 or higher pushes three times as hard and counts as three times closer.
    // At a distance of 6 it gives nearest = 2, which is under flee_distance, so the bot runs from
    // it already at 7.8.
    float weight = e && e->id >= 4 ? 3.0f : 1.0f;
    // The floor keeps the division below finite when a monster stands on the bot. Dividing by the
    // squared distance makes the push fall with distance: 0.5 at distance 2, 0.25 at distance 4.
    float d2 = std::max(0.25f, d.sqr_magnitude());
    nearest = std::min(nearest, std::sqrt(d2) / weight);
    away += d * (weight / d2);
  }
  // Boss shots: step sideways out of their path.
  for (auto* l : world_.find_objects_of_type<launcher_survivor_mode>()) {
    if (l->launcher_from != game_library::creature_team::enemy) continue;
    vec2 d = me - l->owner().position().xy();
    float d2 = d.sqr_magnitude();
    if (d2 > 25 || dot(d, l->director) <= 0) continue;  // far, or flying away
    // A right angle to the flight path, flipped to the side the bot is already on so that it does
    // not cross the path. For a shot flying along (1, 0) and d = (3, -1), side starts as (0, 1)
    // and becomes (0, -1).
    vec2 side{-l->director.y, l->director.x};
    if (dot(side, d) < 0) side = -side;
    away += side * (2.0f / std::max(0.5f, d2));
    // Shots count for danger as well, so one closer than flee_distance also stops the firing.
    nearest = std::min(nearest, std::sqrt(d2));
  }
  input_state& in = world_.input();
  bool danger = nearest < flee_distance;
  in.mouse_held[0] = !danger;
  // In danger only the push away counts. With nearest from 2.6 to 5.2 the pull is added as it is;
  // beyond 5.2 the pull counts three times and the push half.
  vec2 want = away;
  // The search over all experience points runs every tenth frame, and the last pull is used in
  // between, even if its point is gone by then. best starts at 49, the squared radius, and
  // shrinks, so the nearest point wins.
  if (result_.frames % 10 == 0) {
    pull_ = {};
    float best = pickup_radius * pickup_radius;
    for (auto* e : world_.find_objects_of_type<exp_point>()) {
      vec2 d = e->owner().position().xy() - me;
      if (d.sqr_magnitude() < best) best = d.sqr_magnitude(), pull_ = d.normalized() * 0.6f;
    }
  }
  // With the crowd at arm's length, experience nearby is worth the detour.
  if (!danger) want = nearest > 2 * flee_distance ? pull_ * 3.0f + away * 0.5f : want + pull_;
  // A slow orbit around the start keeps the bot from running off into empty land.
  vec2 tangent{-me.y, me.x};
  // The orbit has a fixed strength of 0.12 while the pull to the origin grows with distance. They
  // are equal at 30 units, and farther out the way back is the stronger one.
  want += tangent.normalized() * 0.12f - me * 0.004f;
  if (want.sqr_magnitude() < 1e-4f) want = tangent.normalized();
  // Turns the wanted direction into key presses of -1, 0 or 1. An axis under 0.4 of the other is
  // dropped, so (1, 0.3) goes straight right while (1, -0.5) goes diagonally.
  auto axis = [](float v, float other) {
    if (std::fabs(v) < 0.4f * std::fabs(other) || std::fabs(v) < 1e-3f) return 0.0f;
    return v > 0 ? 1.0f : -1.0f;
  };
  in.horizontal = axis(want.x, want.y);
  in.vertical = axis(want.y, want.x);
}

// Lower ranks are taken first; talents that cost damage or health come last.
int32_t autoplay_bot::talent_rank(int32_t id) {
  // The position in this list is the rank, so moving an entry changes what the bot prefers.
  static const int32_t order[] = {talent::drone,
                                  talent::extra_drone,
                                  talent::heavy_rounds,
                                  talent::attack_plus_two,
                                  talent::rapid_fire,
                                  talent::fast_bullets,
                                  talent::robust_body,
                                  talent::drone_upgrade,
                                  talent::drone_triple_burst,
                                  talent::drone_overclock,
                                  talent::drone_crit,
                                  talent::burning_hits,
                                  talent::hotter_burn,
                                  talent::longer_burn,
                                  talent::pierce_keeps_damage,
                                  talent::armor_piercer,
                                  talent::crit_fan_shot,
                                  talent::big_bullets,
                                  talent::experience_shockwave,
                                  talent::stronger_shockwave,
                                  talent::wider_pickup,
                                  talent::toughness,
                                  talent::contact_armor,
                                  talent::second_life,
                                  talent::vulnerability_aura,
                                  talent::slowing_aura,
                                  talent::spider_nest,
                                  talent::more_spiders,
                                  talent::spider_chance_up,
                                  talent::summon_kills_call_spiders,
                                  talent::summon_ram,
                                  talent::drone_power_surge,
                                  talent::drone_back_shot,
                                  talent::last_round_bonus,
                                  talent::free_shot_chance,
                                  talent::death_burst,
                                  talent::experience_pull,
                                  talent::low_hp_speed,
                                  talent::unyielding,
                                  talent::pain_resonance,
                                  talent::hard_shell,
                                  talent::reload_kills_monster,
                                  talent::hp_regen,
                                  talent::light_gear,
                                  talent::perfect_crit,
                                  talent::longer_invulnerability,
                                  talent::long_lived_summons,
                                  talent::second_choice,
                                  talent::crit_or_nothing};
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(order)); ++i)
    if (order[i] == id) return i;
  // Larger than any index in the list, so a talent missing from it is taken only when no listed
  // one is offered. The list must stay shorter than this.
  return 100;
}

void autoplay_bot::pick_talent(survivor_ui_manager& hud) {
  const auto& ids = hud.drawn_deskill();
  if (ids.empty()) return;
  // The strict comparison below keeps the earlier card on a tie, for instance between two unlisted
  // talents.
  size_t best = 0;
  for (size_t i = 1; i < ids.size(); ++i)
    if (talent_rank(ids[i]) < talent_rank(ids[best])) best = i;
  game_object* cards = hud.deskill_transform.get();
  // The index into the drawn ids is used as the index of the card, so both must be in the same
  // order. If the cards are not there yet, nothing is clicked and the next frame tries again while
  // the panel is up.
  if (!cards || static_cast<int>(best) >= cards->child_count()) return;
  world_.ui().simulate_click(*cards->child(static_cast<int>(best)));
  if (auto* b = hud.sure_select.get()) world_.ui().simulate_click(b->owner());
}

// The order matters: the run's values are copied and its counters checked while the run still
// stands, then the collect button is clicked, and only then can the granted coins be read from the
// save.
void autoplay_bot::finish(survivor_ui_manager& hud, survivor_mode_manager& m, survivor_player& p) {
  result_.result = m.game_time >= 720 ? "victory" : "defeat";
  result_.game_time = m.game_time;
  result_.level = p.level;
  result_.kills = m.kill_monster_num;
  result_.score = survivor_ui_manager::score(m.game_time, m.kill_monster_num, p.level);
  result_.talents = p.player_deskill;
  result_.steps = m.game_timer;
  // Without stats the damage list stays empty. Amounts are rounded to two decimals, so 12.346
  // becomes 12.35.
  if (auto* stats = survivor_run_stats::of(&m))
    for (auto& [s, d] : stats->sources())
      result_.damage_by_source.emplace_back(survivor_run_stats::source_key(s, static_cast<int32_t>(m.arm_type)),
                                            std::round(d * 100) / 100);
  check_invariants(m);
  if (auto* b = hud.reward_button.get()) world_.ui().simulate_click(b->owner());
  // The save is loaded afresh, so this measures what the collect click really stored.
  result_.coins_granted = player_data::load().glod_coin - coins_before_;
  // A tenth of the score, and more on a difficulty tier the data folder's settings chose.
  if (result_.coins_granted != survivor_ui_manager::coins(result_.score, m.difficulty))
    result_.invariant_failures.push_back("coins granted " + std::to_string(result_.coins_granted) + " != score / 10");
  // Releases the fire button, which steer may have left held.
  world_.input().mouse_held[0] = false;
  stage_ = stage::collected;
}

// Each mismatch adds its own line, so one run can report several. It needs result_.score and
// result_.level, which finish sets first.
void autoplay_bot::check_invariants(survivor_mode_manager& m) {
  auto& f = result_.invariant_failures;
  int32_t active = 0;
  // Monsters already marked for destruction can still be found, but enemy_count is expected to
  // have let go of them.
  for (auto* e : world_.find_objects_of_type<survivor_enemy>())
    if (!e->owner().destroy_pending()) ++active;
  if (active != m.enemy_count)
    f.push_back("enemy_count " + std::to_string(m.enemy_count) + " != " + std::to_string(active) + " active monsters");
  int32_t points = static_cast<int32_t>(world_.find_objects_of_type<exp_point>(true).size());
  if (points != exp_point::num)
    f.push_back("exp_point.num " + std::to_string(exp_point::num) + " != " + std::to_string(points) + " points");
  if (lowest_spider_num_ < 0) f.push_back("spider count fell to " + std::to_string(lowest_spider_num_));
  // Worked out here a second time as a cross-check: 300 game time, 40 kills and level 5 must give
  // 300 + 40 + 250 = 590.
  if (result_.score != m.game_time + m.kill_monster_num + 50 * result_.level) f.push_back("score formula");
  if (log::error_count() != errors_before_)
    f.push_back(std::to_string(log::error_count() - errors_before_) + " errors or exceptions in the log");
}
