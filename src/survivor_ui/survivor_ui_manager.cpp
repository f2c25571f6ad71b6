#include "survivor_ui/survivor_ui_manager.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/table_lookup.hpp"
#include "data/talent.hpp"
#include "platform/app_settings.hpp"
#include "platform/engine.hpp"
#include "platform/physics_world.hpp"
#include "platform/reflector.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_system.hpp"
#include "save/game_settings.hpp"
#include "save/player_data.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"
#include "survivor/survivor_arm.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_pain_num.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor/survivor_summon.hpp"
#include "survivor_ui/survivor_run_details.hpp"

using namespace platform;
namespace talent = game_library::talent;

namespace {
bool contains(const std::vector<int32_t>& list, int32_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

void remove_one(std::vector<int32_t>& list, int32_t v) {
  auto it = std::find(list.begin(), list.end(), v);
  if (it != list.end()) list.erase(it);
}

// A whole number as the HUD prints hp: rounded, halves away from zero.
std::string whole_text(float v) {
  if (!(v == v)) return "0";
  return std::to_string(static_cast<long long>(std::llround(std::clamp(v, -9.0e15f, 9.0e15f))));
}

std::string tr(const char* zh, const char* en) { return local_manager::pick(zh, en); }

// Monsters whose bodies lie within `radius` of `centre`, each once.
std::vector<survivor_enemy*> monsters_around(engine& e, vec2 centre, float radius, uint32_t mask) {
  std::vector<survivor_enemy*> out;
  for (collider2d* c : e.physics().overlap_circle_all(centre, radius, mask))
    if (auto* m = c->body_object().get_component<survivor_enemy>())
      if (std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
  return out;
}
}  // namespace

// ---- set-up ----

void survivor_ui_manager::start() {
  // The HUD first shows when the run starts: the run's spider count and cap start afresh.
  survivor_summon::reset_run_counts();
  manager = world().find_object_of_type<survivor_mode_manager>(true);
  if (!world().input().is_android()) {
    if (auto* j = left_handle.get()) j->owner().set_active(false);
    if (auto* j = right_handle.get()) j->owner().set_active(false);
  }
  wire_buttons();
  show_pain_num = game_settings::load().show_pain_num;
  deskill_start();
}

// The next scene's menus take the keyboard again.
void survivor_ui_manager::on_destroy() { world().ui().keyboard_focus = true; }

void survivor_ui_manager::wire_buttons() {
  set_button_action(sure_select, [this] { sure_select_deskill(); });
  set_button_action(change_bullet_button, [] {
    if (survivor_player* p = survivor_player::instance)
      if (survivor_arm* arm = p->this_arm.get()) arm->to_change_bullet();
  });
  set_button_action(auto_attack_button, [this] { auto_attack_toggle(); });
  set_button_action(stop_button, [this] { stop_toggle(); });
  set_button_action(relife_button, [this] { relife(); });
  set_button_action(return_button, [this] {
    reward();
    show(relife_plane, false);
  });
  set_button_action(ad_button, [this] { open_ad_plane(); });
  set_button_action(ad_return_button, [this] {
    reward();
    show(ad_plane, false);
  });
  set_button_action(to_ad_button, [this] { to_ad(); });
  set_button_action(open_relife_button, [this] {
    if (run_failed_) open_relif_plane();
  });
  set_button_action(resume_button, [this] { stop_toggle(); });
  set_button_action(pause_restart_button, [this] { ask_leave_run(true); });
  set_button_action(pause_menu_button, [this] { ask_leave_run(false); });
  set_button_action(pause_confirm_button, [this] { leave_run(leave_restart_); });
  set_button_action(pause_cancel_button, [this] { close_pause_confirm(); });
}

survivor_mode_manager& survivor_ui_manager::run_manager() {
  if (!manager) manager = world().find_object_of_type<survivor_mode_manager>(true);
  survivor_mode_manager* m = manager.get();
  if (!m) throw std::runtime_error("the HUD found no run manager");
  return *m;
}

survivor_player& survivor_ui_manager::player() const {
  survivor_player* p = survivor_player::instance;
  if (!p) throw std::runtime_error("the HUD found no player");
  return *p;
}

std::vector<game_library::survivor_deskill> survivor_ui_manager::deskills() {
  return game_library::parse_table<game_library::survivor_deskill>(run_manager().deskill_textasset, "deskill");
}

// Names and descriptions on the cards: the English table with English chosen.
const std::string& survivor_ui_manager::shown_deskill_table() {
  if (local_manager::english() && !english_deskill_textasset.empty()) return english_deskill_textasset;
  return run_manager().deskill_textasset;
}

// ---- small widget helpers ----

bool survivor_ui_manager::is_shown(const object_ref<game_object>& p) const {
  game_object* o = p.get();
  return o && o->active_in_hierarchy();
}

void survivor_ui_manager::show(const object_ref<game_object>& p, bool on) {
  if (game_object* o = p.get()) o->set_active(on);
}

void survivor_ui_manager::set_text(const object_ref<ui_text>& t, const std::string& s) {
  if (ui_text* text = t.get()) text->text = s;
}

// Every button of the HUD holds exactly one action.
void survivor_ui_manager::set_button_action(const object_ref<ui_button>& b, ui_button::action a) {
  ui_button* button = b.get();
  if (!button) return;
  button->remove_all_listeners();
  button->add_listener(std::move(a));
}

// ---- every frame ----

void survivor_ui_manager::update() {
  if (!survivor_player::instance) return;
  display_hp_slider();
  display_exp_slider();
  display_time();
  display_bullet_num();
  input_state& in = world().input();
  // The keyboard moves the menu focus only while play stands still (the arrows walk otherwise).
  world().ui().keyboard_focus = world().time().time_scale == 0 || run_halted();
  if (in.get_key_down("escape") || in.get_key_down("pause") || (in.get_key_down("pad_b") && is_shown(pause_plane)))
    back_pressed();
  else if (in.get_action_down("pause")) stop_toggle();
  // The keys chosen for the run's buttons work them while play goes on.
  if (world().time().time_scale != 0 && !run_halted()) {
    if (in.get_action_down("reload"))
      if (survivor_arm* arm = player().this_arm.get()) arm->to_change_bullet();
    if (in.get_action_down("auto_aim")) auto_attack_toggle();
  }
  if (settings().debug_keys && in.get_key_down("p")) {
    // Debug key: every talent at once.
    for (int32_t id = 0; id <= 48; ++id) use_deskill(id);
    deskill_start();
  }
}

std::string survivor_ui_manager::pad2(int32_t v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? std::string(2 - s.size(), '0') + s : s;
}

std::string survivor_ui_manager::time_text(int32_t seconds) { return pad2(seconds / 60) + ":" + pad2(seconds % 60); }

std::string survivor_ui_manager::bullet_text(int32_t now, int32_t max) { return pad2(now) + "  |  " + pad2(max); }

void survivor_ui_manager::display_hp_slider() {
  survivor_player& p = player();
  if (p.hp < 0) p.hp = 0;
  if (ui_slider* s = hp_slider.get()) {
    s->max_value = p.final_max_hp();
    s->set_value_without_notify(p.hp);
  }
  set_text(hp_text, whole_text(p.hp));
}

void survivor_ui_manager::display_exp_slider() {
  survivor_player& p = player();
  if (ui_slider* s = exp_slider.get()) s->set_value_without_notify(p.exp);
  set_text(level_text, "LV " + std::to_string(p.level));
}

void survivor_ui_manager::set_exp_max(float max) {
  if (ui_slider* s = exp_slider.get()) s->max_value = max;
}

void survivor_ui_manager::display_time() {
  const survivor_mode_manager& m = run_manager();
  // Past 12:00 the endless run counts up from there.
  if (m.is_endless && m.game_time > run_seconds) return set_text(timer_ui, "+" + time_text(m.game_time - run_seconds));
  set_text(timer_ui, time_text(run_seconds - m.game_time));
}

void survivor_ui_manager::display_bullet_num() {
  survivor_arm* arm = player().this_arm.get();
  if (arm) set_text(bullet_num_text, bullet_text(arm->now_bullet_num, arm->final_bullet_num()));
}

// ---- talents ----

const std::vector<int32_t>& survivor_ui_manager::deskill_held_back() {
  static const std::vector<int32_t> ids{talent::hotter_burn,
                                        talent::longer_burn,
                                        talent::long_lived_summons,
                                        talent::pain_resonance,
                                        talent::summon_kills_call_spiders,
                                        talent::drone_triple_burst,
                                        talent::drone_upgrade,
                                        talent::drone_crit,
                                        talent::drone_back_shot,
                                        talent::extra_drone,
                                        talent::drone_overclock,
                                        talent::drone_power_surge,
                                        talent::summon_ram,
                                        talent::stronger_shockwave,
                                        talent::hard_shell,
                                        talent::more_spiders,
                                        talent::spider_chance_up,
                                        talent::reload_kills_monster,
                                        talent::hp_regen,
                                        talent::light_gear,
                                        talent::perfect_crit,
                                        talent::longer_invulnerability};
  return ids;
}

std::vector<int32_t> survivor_ui_manager::deskill_children(int32_t id) {
  switch (id) {
    case talent::burning_hits: return {talent::hotter_burn, talent::longer_burn};
    case talent::spider_nest:
      return {talent::long_lived_summons, talent::pain_resonance, talent::summon_kills_call_spiders,
              talent::more_spiders, talent::spider_chance_up};
    case talent::drone:
      return {talent::drone_triple_burst, talent::drone_upgrade,   talent::drone_crit,        talent::drone_back_shot,
              talent::extra_drone,        talent::drone_overclock, talent::drone_power_surge, talent::summon_ram};
    case talent::experience_shockwave: return {talent::stronger_shockwave};
    default: return {};
  }
}

// Talents that would change nothing on the weapon in hand are not offered with it (none for the
// plain guns, so their draws stay as they were).
void survivor_ui_manager::drop_idle_talents() {
  survivor_player* p = survivor_player::instance;
  if (survivor_arm* arm = p ? p->this_arm.get() : nullptr)
    std::erase_if(deskill_pool, [arm](int32_t id) { return !arm->talent_applies(id); });
}

void survivor_ui_manager::deskill_start() {
  const int32_t n = static_cast<int32_t>(deskills().size());
  for (int32_t id = 0; id < n; ++id) deskill_pool.push_back(id);
  for (int32_t id : deskill_held_back()) remove_one(deskill_pool, id);
  drop_idle_talents();
  // The heavy's own talent.
  if (run_manager().player_id == 2) deskill_pool.push_back(talent::hard_shell);
  std::erase_if(deskill_pool, [this](int32_t id) { return contains(banished_deskill, id); });
}

void survivor_ui_manager::clear_cards() {
  if (game_object* box = deskill_transform.get()) world().destroy_children(*box);
}

void survivor_ui_manager::open_soldier_deskill_plane() {
  ++deskill_plane_open_count;
  show(deskill_plane, true);
  redraw_deskill_cards();
}

void survivor_ui_manager::redraw_deskill_cards() {
  now_select_deskill_id = -1;
  clear_cards();
  // Six draws without putting back; an emptied pool is refilled in the middle of the draw.
  drawn_deskill_.clear();
  drop_idle_talents();  // the HUD may have filled the pool before the weapon was in hand
  for (int32_t i = 0; i < cards_per_choice; ++i) drawn_deskill_.push_back(draw_from_pool("the talent table is empty"));
  // Only a confirmed talent leaves the pool.
  deskill_pool.insert(deskill_pool.end(), drawn_deskill_.begin(), drawn_deskill_.end());
  make_cards();
}

// One talent drawn from the pool and taken out of it; an emptied pool is refilled first.
int32_t survivor_ui_manager::draw_from_pool(const char* when_empty) {
  if (deskill_pool.empty()) deskill_start();
  if (deskill_pool.empty()) throw std::runtime_error(when_empty);
  const int32_t k = world().random().range_int(0, static_cast<int32_t>(deskill_pool.size()) - 1);
  const int32_t id = deskill_pool[static_cast<size_t>(k)];
  deskill_pool.erase(deskill_pool.begin() + k);
  return id;
}

// The drawn talents' cards, in their places.
void survivor_ui_manager::make_cards() {
  const auto list = game_library::parse_table<game_library::survivor_deskill>(shown_deskill_table(), "deskill");
  for (int32_t p = 0; p < static_cast<int32_t>(drawn_deskill_.size()); ++p)
    make_card(p, drawn_deskill_[static_cast<size_t>(p)], list);
}

void survivor_ui_manager::banish_deskill_card(int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= drawn_deskill_.size())
    throw std::out_of_range("no talent card " + std::to_string(position));
  const int32_t id = drawn_deskill_[static_cast<size_t>(position)];
  if (!contains(banished_deskill, id)) banished_deskill.push_back(id);
  std::erase(deskill_pool, id);
  // The other cards stay on the panel, so they are not drawn again for the freed places.
  std::vector<int32_t> kept;
  for (int32_t d : drawn_deskill_)
    if (d != id) {
      kept.push_back(d);
      remove_one(deskill_pool, d);
    }
  std::vector<int32_t> fresh;
  for (int32_t& d : drawn_deskill_) {
    if (d != id) continue;
    d = draw_from_pool("every talent is banished");
    fresh.push_back(d);
  }
  deskill_pool.insert(deskill_pool.end(), kept.begin(), kept.end());
  deskill_pool.insert(deskill_pool.end(), fresh.begin(), fresh.end());
  now_select_deskill_id = -1;
  set_text(deskill_info, "");
  clear_cards();
  make_cards();
}

void survivor_ui_manager::make_card(int32_t position, int32_t id,
                                    const std::vector<game_library::survivor_deskill>& list) {
  game_object* box = deskill_transform.get();
  if (!box || !deskill_perfab) return;
  game_object* card = world().instantiate_in(*deskill_perfab, *box);
  card->name = std::to_string(position);
  if (auto* t = card->get_component_in_children<ui_text>(true))
    t->text = id >= 0 && static_cast<size_t>(id) < list.size() ? list[static_cast<size_t>(id)].name : "";
  if (auto* image = card->get_component<ui_image>()) deskill_button_select_sprites[0].apply_to(*image);
  ui_button* button = card->get_component<ui_button>();
  if (!button) button = &card->add_component<ui_button>();
  button->remove_all_listeners();
  button->add_listener([this, position] { deskill_card_click(position); });
}

void survivor_ui_manager::deskill_card_click(int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= drawn_deskill_.size())
    throw std::out_of_range("no talent card " + std::to_string(position));
  const int32_t id = drawn_deskill_[static_cast<size_t>(position)];
  now_select_deskill_id = id;
  const auto record = game_library::table_record<game_library::survivor_deskill>(shown_deskill_table(), id, "deskill");
  set_text(deskill_info, "<color=#404040><size=53>" + record.name + "</size></color>\n\n" + record.info);
  game_object* box = deskill_transform.get();
  if (!box) return;
  for (int32_t i = 0; i < box->child_count(); ++i)
    if (auto* image = box->child(i)->get_component<ui_image>())
      deskill_button_select_sprites[i == position ? 1 : 0].apply_to(*image);
}

void survivor_ui_manager::sure_select_deskill() {
  if (now_select_deskill_id == -1) {
    set_text(deskill_info, tr("请选择一个天赋", "Please choose a talent"));
    return;
  }
  use_deskill(now_select_deskill_id);
  finish_deskill_choice();
}

void survivor_ui_manager::finish_deskill_choice() {
  set_text(deskill_info, "");
  now_select_deskill_id = -1;
  if (player().has_deskill(talent::second_choice) && !is_second_select_deskill) {
    // Talent 20: a second choice for the same level-up.
    is_second_select_deskill = true;
    open_soldier_deskill_plane();
    return;
  }
  // A choice made while the run has ended (a boss-kill panel left open) must not restart the clock.
  if (!run_halted()) world().time().time_scale = 1;
  is_second_select_deskill = false;
  start_sequence(level_up_enemy_jitui());
  show(deskill_plane, false);
}

void survivor_ui_manager::add_to_pool(int32_t id) {
  if (!contains(banished_deskill, id)) deskill_pool.push_back(id);
}

void survivor_ui_manager::spawn_drone() {
  survivor_mode_manager& m = run_manager();
  survivor_player& p = player();
  if (m.summon_gameobjects.size() <= static_cast<size_t>(survivor_summon::drone_id) ||
      !m.summon_gameobjects[survivor_summon::drone_id])
    throw std::out_of_range("the run manager has no drone template");
  game_object* g = world().instantiate(*m.summon_gameobjects[survivor_summon::drone_id], p.owner().position(), 0);
  if (auto* s = g->get_component<survivor_summon>()) s->id = survivor_summon::drone_id;
  // The mechanic heals when a drone joins.
  if (m.player_id == 1) p.recovery(0.5f * p.final_max_hp());
}

void survivor_ui_manager::use_deskill(int32_t id) {
  if (id < 0) return;
  survivor_player& p = player();
  auto& z = p.this_zengyi;
  auto& summoner = run_manager().summoner_zengyi;
  switch (id) {
    case talent::crit_or_nothing: z.crit_pro += 0.3f; break;
    case talent::hp_regen: p.recovery_hp += 0.1f; break;
    case talent::attack_plus_two: z.attack_value += 2; break;
    case talent::heavy_rounds:
      z.attack += 0.2f;
      z.stability += 3;
      break;
    case talent::armor_piercer:
      z.attack -= 0.1f;
      z.through_num += 3;
      break;
    case talent::big_bullets: z.bullet_size += 0.25f; break;
    case talent::rapid_fire:
      z.attack_speed += 0.1f;
      z.crit += 0.2f;
      break;
    case talent::robust_body:
      z.hp += 0.3f;
      p.hp += 0.3f * p.final_max_hp();
      break;
    case talent::wider_pickup: p.change_exp_circle_size(0.5f); break;
    case talent::light_gear:
      p.change_exp_circle_size(-0.3f);
      z.move_speed += 0.15f;
      break;
    case talent::second_choice:
      z.move_speed -= 0.3f;
      z.attack_speed -= 0.3f;
      z.hp -= 0.3f;
      p.hp -= 0.3f * p.final_max_hp();
      break;
    case talent::toughness: z.move_speed += 0.05f; break;
    case talent::fast_bullets:
      z.attack_speed += 0.1f;
      z.bullet_move_speed += 0.3f;
      break;
    case talent::long_lived_summons:
      z.attack -= 0.4f;
      summoner.during += 15;
      break;
    case talent::drone:
    case talent::extra_drone: spawn_drone(); break;
    case talent::second_life: p.d_37_timer = 300; break;
    case talent::stronger_shockwave: p.change_exp_circle_size(0.5f); break;
    case talent::longer_invulnerability: p.wudi_during += 0.5f; break;
    case talent::more_spiders: survivor_summon::spider_max_num += 4; break;
    default: break;
  }
  for (int32_t child : deskill_children(id)) add_to_pool(child);
  p.player_deskill.push_back(id);
  remove_one(deskill_pool, id);
}

// Monsters near the player are thrown outwards, farther ones faster, then stopped and let go.
// Each burst keeps its own list, so an earlier burst still releases its monsters.
sequence survivor_ui_manager::level_up_enemy_jitui() {
  std::vector<object_ref<survivor_enemy>> caught;
  if (survivor_player* p = survivor_player::instance) {
    const vec2 centre = p->owner().position().xy();
    for (survivor_enemy* e : monsters_around(world(), centre, jitui_radius, run_manager().enemy_layer)) {
      caught.emplace_back(e);
      e->can_move = false;
      if (e->this_r) e->this_r->set_velocity(e->owner().position().xy() - centre);
    }
  }
  jitui_enemys = caught;
  co_await wait_seconds{0.5f};
  for (auto& e : caught)
    if (survivor_enemy* m = e.get())
      if (m->this_r) m->this_r->set_velocity({});
  co_await wait_seconds{0.15f};
  for (auto& e : caught)
    if (survivor_enemy* m = e.get()) m->can_move = true;
}

// ---- damage numbers ----

void survivor_ui_manager::pain_num_creat(game_object& target, int32_t pain, bool is_crit) {
  ++pain_num_count;
  if (last_pain_nums.size() < kept_pain_nums) {
    last_pain_nums.push_back({&target, pain, is_crit});
  } else {
    // Full: the oldest leaves, shifting in place, so the list's storage is never given back and
    // taken again (a queue of this kind would do both every few numbers).
    std::move(last_pain_nums.begin() + 1, last_pain_nums.end(), last_pain_nums.begin());
    last_pain_nums.back() = {&target, pain, is_crit};
    while (last_pain_nums.size() > kept_pain_nums) last_pain_nums.pop_front();
  }
  flash(target);
  if (!show_pain_num || merge_pain_num(target, pain, is_crit)) return;
  game_object* g = take_pain_num();
  if (!g) return;
  // Beside the last number on this target: centre, right, left in turn.
  static constexpr float offsets[3] = {0, 0.45f, -0.45f};
  int32_t slot = 0;
  for (const shown_pain& s : shown_pains_)
    if (s.target.refers_to(&target)) slot = (s.slot + 1) % 3;
  if (auto* t = g->get_component<ui_text>()) t->text = std::to_string(pain);
  if (auto* n = g->get_component<survivor_pain_num>()) {
    n->offset = {offsets[slot], 0};
    n->show(target, is_crit);
  }
  shown_pains_.push_back({&target, g, world().time().time, pain, is_crit, slot});
}

// A hit soon after the last one on the same target adds to that number, which starts its rise again.
bool survivor_ui_manager::merge_pain_num(game_object& target, int32_t pain, bool is_crit) {
  const double now = world().time().time;
  // The list changes only as time passes or a number is shown or parked: a stream of hits in one
  // step sweeps it once. (A target that dies in between matches no hit until then.)
  if (now != swept_at_ || pain_num_moves_ != swept_moves_) {
    std::erase_if(shown_pains_, [&](const shown_pain& s) {
      game_object* n = s.number.get();
      return !s.target || !n || !n->active_self() || now - s.at > survivor_pain_num::life_seconds;
    });
    swept_at_ = now;
    swept_moves_ = pain_num_moves_;
  }
  for (auto it = shown_pains_.rbegin(); it != shown_pains_.rend(); ++it) {
    if (!it->target.refers_to(&target) || now - it->at > pain_merge_seconds) continue;
    game_object* g = it->number.get();
    it->total += pain;
    it->is_crit = it->is_crit || is_crit;
    it->at = now;
    if (auto* t = g->get_component<ui_text>()) t->text = std::to_string(it->total);
    if (auto* n = g->get_component<survivor_pain_num>()) n->show(target, it->is_crit);
    return true;
  }
  return false;
}

// A short white flash on whatever was hit; only the drawing reads it.
void survivor_ui_manager::flash(game_object& target) {
  auto* s = target.get_component<sprite_renderer>();
  if (!s) s = target.get_component_in_children<sprite_renderer>();
  if (s) s->flash_until = world().time().time + hit_flash_seconds;
}

// A number that has done its half second is parked under the HUD and shown again later, so a
// stream of hits makes no objects.
game_object* survivor_ui_manager::take_pain_num() {
  while (!parked_pain_nums.empty() && !parked_pain_nums.front()) parked_pain_nums.pop_front();
  ++pain_num_moves_;
  if (!parked_pain_nums.empty()) {
    game_object* g = parked_pain_nums.front().get();
    parked_pain_nums.pop_front();
    g->set_active(true);
    return g;
  }
  if (!pain_num_text) return nullptr;
  if (pain_nums_made_ >= most_pain_nums) return oldest_shown_pain_num();
  // Each number made has its parking slot from the start: a burst of numbers ending together does
  // not grow the queue mid-run.
  parked_pain_nums.reserve(++pain_nums_made_);
  game_object* g = world().instantiate_in(*pain_num_text, owner());
  if (auto* n = g->get_component<survivor_pain_num>())
    n->on_done = [home = object_ref<survivor_ui_manager>(this)](game_object& done) {
      survivor_ui_manager* m = home.get();
      if (!m) return done.world().destroy(done);
      // Parked ones wait behind the HUD's other children; shown ones stay first.
      done.set_active(false);
      done.set_as_last_sibling();
      m->parked_pain_nums.push_back(&done);
      ++m->pain_num_moves_;
    };
  return g;
}

// The number shown longest ago leaves its target for the new hit (none while every number is
// between its end and its parking).
game_object* survivor_ui_manager::oldest_shown_pain_num() {
  auto oldest = shown_pains_.end();
  for (auto it = shown_pains_.begin(); it != shown_pains_.end(); ++it) {
    game_object* n = it->number.get();
    if (n && n->active_self() && (oldest == shown_pains_.end() || it->at < oldest->at)) oldest = it;
  }
  if (oldest == shown_pains_.end()) return nullptr;
  game_object* g = oldest->number.get();
  shown_pains_.erase(oldest);
  return g;
}

// ---- buttons ----

void survivor_ui_manager::auto_attack_toggle() {
  is_auto_attack = !is_auto_attack;
  ui_button* b = auto_attack_button.get();
  if (!b) return;
  game_object& o = b->owner();
  if (o.child_count() > 1)
    if (auto* t = o.child(1)->get_component<ui_text>())
      t->text = is_auto_attack ? tr("已开启", "On") : tr("已关闭", "Off");
  if (auto* image = o.get_component<ui_image>()) auto_attack_button_state[is_auto_attack ? 1 : 0].apply_to(*image);
}

void survivor_ui_manager::stop_toggle() {
  auto& speed = world().time().time_scale;
  ui_image* image = nullptr;
  if (ui_button* b = stop_button.get())
    if (b->owner().child_count() > 0) image = b->owner().child(0)->get_component<ui_image>();
  if (speed == 1) {
    if (image) stop_button_image[0].apply_to(*image);
    speed = 0;
    show_pause_plane(true);
  } else if (speed == 0 && (is_shown(pause_plane) || !is_shown(deskill_plane)) && !run_halted()) {
    // Neither a level-up's talent choice nor the end of a run can be left through the pause button;
    // a pause taken over a boss's talent choice goes back to it.
    speed = 1;
    if (image) stop_button_image[1].apply_to(*image);
    show_pause_plane(false);
  }
}

void survivor_ui_manager::show_pause_plane(bool on) {
  if (on) set_text(held_deskill_text, held_deskill_list());
  show(pause_confirm_plane, false);
  show(pause_plane, on);
}

void survivor_ui_manager::back_pressed() {
  if (is_shown(pause_confirm_plane)) return close_pause_confirm();
  stop_toggle();
}

std::string survivor_ui_manager::held_deskill_list() {
  const std::vector<int32_t>& held = player().player_deskill;
  if (held.empty()) return tr("还没有天赋", "No talents yet");
  const auto list = game_library::parse_table<game_library::survivor_deskill>(shown_deskill_table(), "deskill");
  std::vector<int32_t> order;
  for (int32_t id : held)
    if (!contains(order, id)) order.push_back(id);
  std::string out;
  for (int32_t id : order) {
    const auto n = std::count(held.begin(), held.end(), id);
    if (!out.empty()) out += "    ";
    out += id >= 0 && static_cast<size_t>(id) < list.size() ? list[static_cast<size_t>(id)].name : std::to_string(id);
    if (n > 1) out += " ×" + std::to_string(n);
  }
  return out;
}

void survivor_ui_manager::ask_leave_run(bool restart) {
  leave_restart_ = restart;
  set_text(pause_confirm_text,
           restart ? tr("重新开始这一局？本局不会获得奖励。", "Restart this run? It pays nothing.")
                   : tr("返回主菜单？本局不会获得奖励。", "Leave for the main menu? The run pays nothing."));
  show(pause_confirm_plane, true);
  if (ui_button* b = pause_cancel_button.get()) world().ui().set_focus(&b->owner());
}

void survivor_ui_manager::close_pause_confirm() { show(pause_confirm_plane, false); }

// Leaving pays nothing: the scene goes, the save is not touched.
void survivor_ui_manager::leave_run(bool restart) {
  if (auto* details = owner().get_component<survivor_run_details>()) details->run_left(run_score());
  show(pause_confirm_plane, false);
  show(pause_plane, false);
  if (restart) {
    if (data_transform* d = data_transform::find()) {
      d->is_special = true;
      d->arm = static_cast<int32_t>(run_manager().arm_type);
      d->select_character = run_manager().player_id;
    }
    world().load_scene("survivor_scene");
  } else {
    world().load_scene(1);
  }
  start_sequence(restore_speed_at_end_of_frame());
}

// ---- end of run ----

int32_t survivor_ui_manager::score(int32_t game_time, int32_t kills, int32_t level) {
  return game_time + kills + 50 * level;
}

void survivor_ui_manager::reward() {
  ++reward_count;
  world().time().time_scale = 0;
  survivor_mode_manager& m = run_manager();
  const bool won = m.game_time >= run_seconds;
  run_failed_ = !won;
  // The end panel takes the place of a talent choice still open (a boss's) and of the pause.
  if (is_shown(deskill_plane)) {
    deskill_hidden_by_end_ = true;
    show(deskill_plane, false);
  }
  show_pause_plane(false);
  set_text(reward_plane_title, won ? tr("生存成功", "Survived!") : tr("生存失败", "Defeated"));
  if (won && m.map_id == 0) {
    player_data save = player_data::load();
    if (!contains(save.survivour_map_lock, 1)) {
      save.survivour_map_lock.push_back(1);
      player_data::save(save);
    }
  }
  show_run_count();
  set_button_action(reward_button, [this] { get_reward(run_score()); });
  set_button_action(restart_button, [this] {
    if (reward_paid_) return;
    if (data_transform* d = data_transform::find()) {
      d->is_special = true;
      d->arm = static_cast<int32_t>(run_manager().arm_type);
      d->select_character = run_manager().player_id;
    }
    get_reward(run_score());
  });
  if (ui_button* b = open_relife_button.get()) b->owner().set_active(run_failed_);
  show(reward_plane, true);
  if (auto* details = owner().get_component<survivor_run_details>()) details->run_ended(won, run_score());
  // The run can end in the middle of a step (the clock reaching 12:00, the last hit on the player):
  // monsters that fall in the rest of it (a burn, a blast, a shot already on its way) still count,
  // so the panel takes the count again once the step is over, and the coins follow the same count.
  start_sequence(show_run_count_at_end_of_frame());
}

int32_t survivor_ui_manager::coins(int32_t count, int32_t difficulty) {
  if (difficulty <= 0) return count / 10;
  return static_cast<int32_t>(static_cast<int64_t>(count) * (10 + 2 * difficulty) / 100);
}

void survivor_ui_manager::continue_run() {
  if (reward_paid_ || run_failed_ || !is_shown(reward_plane)) return;
  run_manager().continue_endless();
  show(reward_plane, false);
  world().time().time_scale = 1;
  // A boss's talent choice the end took away comes back, and holds the clock as it did.
  if (deskill_hidden_by_end_) {
    deskill_hidden_by_end_ = false;
    show(deskill_plane, true);
    world().time().time_scale = 0;
  }
}

int32_t survivor_ui_manager::run_score() {
  survivor_mode_manager& m = run_manager();
  return score(m.game_time, m.kill_monster_num, survivor_player::instance ? survivor_player::instance->level : 0);
}

void survivor_ui_manager::show_run_count() {
  survivor_mode_manager& m = run_manager();
  set_text(survivour_timer_text, time_text(m.game_time));
  set_text(survivour_timer_level, std::to_string(survivor_player::instance ? survivor_player::instance->level : 0));
  set_text(kill_enemy_text, std::to_string(m.kill_monster_num));
  set_text(reward_text, std::to_string(run_score()));
}

sequence survivor_ui_manager::show_run_count_at_end_of_frame() {
  const int32_t shown = run_score();
  co_await end_of_frame{};
  if (!is_shown(reward_plane) || reward_paid_) co_return;
  show_run_count();
  // The run's history line and details follow the final count too.
  if (run_score() != shown)
    if (auto* details = owner().get_component<survivor_run_details>())
      details->run_ended(run_manager().game_time >= run_seconds, run_score());
}

void survivor_ui_manager::set_collect_buttons(bool on) {
  for (auto* b : {reward_button.get(), restart_button.get(), open_relife_button.get()})
    if (b) b->interactable = on;
}

void survivor_ui_manager::get_reward(int32_t count) {
  // One collect per run: the first one locks both buttons until the scene reloads.
  if (reward_paid_) return;
  reward_paid_ = true;
  set_collect_buttons(false);
  player_data save = player_data::load();
  save.glod_coin += coins(count, run_manager().difficulty);
  player_data::save(save);
  world().load_scene("survivor_scene");
  // The clock stays stopped for the rest of this frame, so a fallen player's run cannot tick on.
  start_sequence(restore_speed_at_end_of_frame());
}

sequence survivor_ui_manager::restore_speed_at_end_of_frame() {
  co_await end_of_frame{};
  world().time().time_scale = 1;
}

// ---- revive ----

void survivor_ui_manager::open_relif_plane() {
  world().time().time_scale = 0;
  const player_data save = player_data::load();
  set_text(relife_coin_num_text, tr("复活币：", "Revive coins: ") + std::to_string(save.relife_coin));
  if (save.relife_coin > 0)
    if (ui_button* b = ad_button.get()) b->owner().set_active(false);
  show(reward_plane, false);
  show(relife_plane, true);
}

void survivor_ui_manager::kill_around_player(float radius) {
  survivor_player& p = player();
  for (survivor_enemy* e : monsters_around(world(), p.owner().position().xy(), radius, run_manager().enemy_layer))
    if (!e->is_boss()) e->hp = -1;  // dies on its next step; bosses stay
}

void survivor_ui_manager::relife() {
  player_data save = player_data::load();
  if (save.relife_coin <= 0) {
    open_ad_plane();
    return;
  }
  save.relife_coin -= 1;
  player_data::save(save);
  survivor_player& p = player();
  p.hp = p.final_max_hp();
  p.is_dead = false;
  p.is_relife = true;
  p.wudi_timer = 0;
  kill_around_player(relife_clear_radius);
  world().time().time_scale = 1;
  start_sequence(level_up_enemy_jitui());
  show(relife_plane, false);
  show(reward_plane, false);
  // Back in the run, the talent choice the end took away is there again.
  if (deskill_hidden_by_end_) {
    deskill_hidden_by_end_ = false;
    show(deskill_plane, true);
  }
}

// ---- ads ----

void survivor_ui_manager::open_ad_plane() {
  show(relife_plane, false);
  const player_data save = player_data::load();
  set_text(now_ad_num, tr("今日已看广告：", "Ads watched today: ") + std::to_string(save.ad_num) + "/" +
                           std::to_string(player_data::max_ad_num));
  show(ad_plane, true);
}

void survivor_ui_manager::to_ad() {
  if (ad_running_) return;  // one ad at a time: a second press would pass the quota and pay twice
  const player_data save = player_data::load();
  if (save.ad_num > player_data::max_ad_num - 1) {
    data_transform::global_tips(tr("今日看广告已达到上限", "Today's ad limit is reached"));
    return;
  }
  start_sequence(test_look_ad());
}

// The simulated ad: a notice, three seconds, then two revive coins. The run stays stopped while
// it plays, so the wait is measured in real time.
sequence survivor_ui_manager::test_look_ad() {
  ad_running_ = true;
  data_transform::global_tips(tr("假装在看广告", "Pretending to watch an ad"));
  co_await wait_real_seconds{ad_seconds};
  player_data save = player_data::load();
  save.relife_coin += relife_coins_per_ad;
  save.ad_num += 1;
  player_data::save(save);
  data_transform::global_tips(tr("获得2*复活币", "Got 2 revive coins"));
  ad_running_ = false;
  open_relif_plane();
  show(ad_plane, false);
}

// ---- state for the console and the bot ----

bool survivor_ui_manager::run_halted() const {
  survivor_player* p = survivor_player::instance;
  return (p && p->is_dead) || is_shown(reward_plane) || is_shown(relife_plane) || is_shown(ad_plane) || ad_running_;
}

survivor_ui_manager::panel survivor_ui_manager::shown_panel() const {
  if (is_shown(ad_plane)) return panel::ad;
  if (is_shown(relife_plane)) return panel::relife;
  if (is_shown(reward_plane)) return panel::reward;
  if (is_shown(pause_plane)) return panel::pause;
  if (is_shown(deskill_plane)) return panel::deskill;
  return panel::none;
}

const char* survivor_ui_manager::panel_name(panel p) {
  switch (p) {
    case panel::deskill: return "deskill";
    case panel::reward: return "reward";
    case panel::relife: return "relife";
    case panel::ad: return "ad";
    case panel::pause: return "pause";
    default: return "none";
  }
}

void survivor_ui_manager::reflect(platform::reflector& r) {
  r.field("manager", manager);
  r.field("left_handle", left_handle);
  r.field("right_handle", right_handle);
  r.field("pain_num_text", pain_num_text);
  r.field("hp_slider", hp_slider);
  r.field("hp_text", hp_text);
  r.field("exp_slider", exp_slider);
  r.field("level_text", level_text);
  r.field("timer_ui", timer_ui);
  r.field("jitui_enemys", jitui_enemys);
  r.field("sure_select", sure_select);
  r.field("deskill_info", deskill_info);
  r.field("deskill_transform", deskill_transform);
  r.field("deskill_perfab", deskill_perfab);
  r.field("deskill_plane", deskill_plane);
  r.field("now_select_deskill_id", now_select_deskill_id, {-1, 48});
  r.field("is_second_select_deskill", is_second_select_deskill);
  r.field("deskill_pool", deskill_pool, {0, 48});
  r.field("banished_deskill", banished_deskill, {0, 48});
  r.field("deskill_button_select_sprites", deskill_button_select_sprites);
  r.field("bullet_num_text", bullet_num_text);
  r.field("change_bullet_button", change_bullet_button);
  r.field("is_auto_attack", is_auto_attack);
  r.field("auto_attack_button", auto_attack_button);
  r.field("auto_attack_button_state", auto_attack_button_state);
  r.field("stop_button", stop_button);
  r.field("stop_button_image", stop_button_image);
  r.field("reward_plane", reward_plane);
  r.field("reward_plane_title", reward_plane_title);
  r.field("reward_button", reward_button);
  r.field("restart_button", restart_button);
  r.field("open_relife_button", open_relife_button);
  r.field("survivour_timer_text", survivour_timer_text);
  r.field("survivour_timer_level", survivour_timer_level);
  r.field("kill_enemy_text", kill_enemy_text);
  r.field("reward_text", reward_text);
  r.field("relife_plane", relife_plane);
  r.field("relife_coin_num_text", relife_coin_num_text);
  r.field("relife_button", relife_button);
  r.field("return_button", return_button);
  r.field("ad_button", ad_button);
  r.field("ad_plane", ad_plane);
  r.field("now_ad_num", now_ad_num);
  r.field("to_ad_button", to_ad_button);
  r.field("ad_return_button", ad_return_button);
  r.field("pause_plane", pause_plane);
  r.field("resume_button", resume_button);
  r.field("pause_restart_button", pause_restart_button);
  r.field("pause_menu_button", pause_menu_button);
  r.field("held_deskill_text", held_deskill_text);
  r.field("pause_confirm_plane", pause_confirm_plane);
  r.field("pause_confirm_text", pause_confirm_text);
  r.field("pause_confirm_button", pause_confirm_button);
  r.field("pause_cancel_button", pause_cancel_button);
  r.field("english_deskill_textasset", english_deskill_textasset);
  r.field("pain_num_count", pain_num_count, counter_range);
  r.field("last_pain_nums", last_pain_nums);
  r.field("deskill_plane_open_count", deskill_plane_open_count, counter_range);
  r.field("reward_count", reward_count, counter_range);
  r.field("parked_pain_nums", parked_pain_nums);
  r.field("show_pain_num", show_pain_num);
  // What is on screen, worked out from the panels and texts.
  r.shown("shown_panel", std::string(panel_name(shown_panel())));
  r.shown("drawn_deskill", drawn_deskill_);
  r.shown("run_halted", run_halted());
  r.shown("ad_running", ad_running_);
  r.shown("reward_paid", reward_paid_);
  // The texts of the HUD's text fields, as the player reads them.
  std::map<std::string, std::string> texts;
  const std::pair<const char*, const object_ref<ui_text>*> text_fields[] = {
      {"hp_text", &hp_text},
      {"level_text", &level_text},
      {"timer_ui", &timer_ui},
      {"bullet_num_text", &bullet_num_text},
      {"deskill_info", &deskill_info},
      {"reward_plane_title", &reward_plane_title},
      {"survivour_timer_text", &survivour_timer_text},
      {"survivour_timer_level", &survivour_timer_level},
      {"kill_enemy_text", &kill_enemy_text},
      {"reward_text", &reward_text},
      {"relife_coin_num_text", &relife_coin_num_text},
      {"now_ad_num", &now_ad_num},
      {"held_deskill_text", &held_deskill_text},
      {"pause_confirm_text", &pause_confirm_text}};
  for (auto& [name, t] : text_fields)
    if (*t) texts[name] = (*t)->text;
  r.shown("texts", texts);
}
