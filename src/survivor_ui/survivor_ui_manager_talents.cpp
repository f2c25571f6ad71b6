/*
 * Carries a level-up's talent choice from a pool of talent ids to the effect on the player.
 * Opening the panel draws ids from deskill_pool into drawn_deskill_, puts them back and builds a
 * card for each; a card's position is the key that clicks, focus and banishing share. A click
 * stores the talent in now_select_deskill_id, where -1 means none. Confirming applies it, unlocks
 * its children, removes it from the pool, then opens a second choice or resumes play with a
 * push-back burst. The pool may hold an id twice, which raises its odds; banished ids are filtered
 * at a refill and at an unlock.
 */
#include "survivor_ui/survivor_ui_manager.hpp"

#include <algorithm>
#include <stdexcept>

#include "data/table_lookup.hpp"
#include "data/talent.hpp"
#include "platform/engine.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/ui_system.hpp"
#include "survivor/survivor_arm.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor/survivor_summon.hpp"

using namespace platform;
namespace talent = game_library::talent;

// The level-up talent choice: the pool, the cards, the effect of every talent, the push-back burst.

const std::vector<int32_t>& survivor_ui_manager::deskill_held_back() {
  // deskill_start puts every id into the pool and then takes these out. Those named in
  // deskill_children come in when their parent is picked, and hard_shell is added for player_id 2.
  // reload_kills_monster, hp_regen, light_gear, perfect_crit and longer_invulnerability have no
  // parent there, so picking a talent does not bring them in.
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

// The id is the index, so a new talent needs its icon at the same place in the list. The
// static_assert catches a wrong count but not a wrong order. An id outside 0 to 48 gives an empty
// name instead of reading past the array.
const char* survivor_ui_manager::deskill_icon(int32_t id) {
  // In talent order, 0 to 48.
  static constexpr const char* icons[] = {"three-pointed-shuriken",
                                          "bullet-impacts",
                                          "explosion-rays",
                                          "cycle",
                                          "bullseye",
                                          "ammo-box",
                                          "regeneration",
                                          "plain-dagger",
                                          "heavy-bullets",
                                          "arrow-dunk",
                                          "bullets",
                                          "machine-gun-magazine",
                                          "flame",
                                          "armor-vest",
                                          "fire-bowl",
                                          "campfire",
                                          "lightning-frequency",
                                          "muscle-up",
                                          "magnet",
                                          "feather",
                                          "coins",
                                          "shield",
                                          "speedometer",
                                          "spider-web",
                                          "hourglass",
                                          "broken-heart",
                                          "delivery-drone",
                                          "lightning-trio",
                                          "team-upgrade",
                                          "crosshair",
                                          "mirror-mirror",
                                          "helicopter",
                                          "vortex",
                                          "battery-pack",
                                          "mechanical-arm",
                                          "heart-shield",
                                          "sprint",
                                          "angel-wings",
                                          "targeted",
                                          "radial-balance",
                                          "magnet-blast",
                                          "broken-shield",
                                          "snail",
                                          "ghost",
                                          "spider-alt",
                                          "turtle-shell",
                                          "spider-face",
                                          "egg-clutch",
                                          "heat-haze"};
  static_assert(std::size(icons) == 49);
  return id >= 0 && static_cast<size_t>(id) < std::size(icons) ? icons[id] : "";
}

// One level of the unlock tree: use_deskill adds these ids to the pool when id is picked.
// extra_drone is a child without children, so taking it spawns a drone but does not put the drone
// upgrades in a second time.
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
  // With no player, or no weapon in hand yet, there is nothing to ask, and the pool stays whole.
  survivor_player* p = survivor_player::instance;
  if (survivor_arm* arm = p ? p->this_arm.get() : nullptr)
    std::erase_if(deskill_pool, [arm](int32_t id) { return !arm->talent_applies(id); });
}

// Appends to the pool without clearing it, so calling it on a pool that still holds ids doubles
// them; draw_from_pool calls it on an empty one. A refill starts from the talent table again:
// talents picked before come back, and unlocked children are held back until their parent is
// picked again.
void survivor_ui_manager::deskill_start() {
  const int32_t n = static_cast<int32_t>(deskills().size());
  for (int32_t id = 0; id < n; ++id) deskill_pool.push_back(id);
  for (int32_t id : deskill_held_back()) remove_one(deskill_pool, id);
  drop_idle_talents();
  // The heavy's own talent.
  if (run_manager().player_id == 2) deskill_pool.push_back(talent::hard_shell);
  // Comes last so that it also covers hard_shell, which is pushed after the other filters have
  // run.
  std::erase_if(deskill_pool, [this](int32_t id) { return contains(banished_deskill, id); });
}

void survivor_ui_manager::clear_cards() {
  if (game_object* box = deskill_transform.get()) world().destroy_children(*box);
}

void survivor_ui_manager::open_soldier_deskill_plane() {
  // Counts openings of the panel, not level-ups: a level-up with a second choice adds two.
  ++deskill_plane_open_count;
  show(deskill_plane, true);
  redraw_deskill_cards();
  // The keyboard and the pad start on the first card: one press takes it.
  if (game_object* box = deskill_transform.get())
    if (box->child_count() > 0) world().ui().set_focus(box->child(0));
  // Marks the first card as already previewed, so the focus set here does not fill in a
  // description. The text appears once the focus moves to another card or a card is clicked.
  previewed_card_ = 0;
}

// A card the keys or the pad moved the focus to shows its description; choosing it still takes a
// click, or Enter.
void survivor_ui_manager::preview_focused_card() {
  // Writes the description but leaves now_select_deskill_id alone. After a click on card 1 and a
  // move of the focus to card 3, the panel describes card 3 while confirming still takes card 1.
  game_object* box = deskill_transform.get();
  game_object* f = world().ui().focused();
  if (!box || !f || f->parent() != box) return;
  int32_t position = -1;
  for (int32_t i = 0; i < box->child_count(); ++i)
    if (box->child(i) == f) position = i;
  // The child index doubles as the index into drawn_deskill_, because make_cards adds the cards in
  // that order. Stopping at the card previewed last saves parsing the table again while the focus
  // rests.
  if (position < 0 || position == previewed_card_ || static_cast<size_t>(position) >= drawn_deskill_.size()) return;
  previewed_card_ = position;
  const auto record = game_library::table_record<game_library::survivor_deskill>(
      shown_deskill_table(), drawn_deskill_[static_cast<size_t>(position)], "deskill");
  set_text(deskill_info, "<color=#404040><size=53>" + record.name + "</size></color>\n\n" + record.info);
}

void survivor_ui_manager::redraw_deskill_cards() {
  // A selection from the previous cards must not survive, or confirming could apply a talent that
  // is no longer on the panel.
  now_select_deskill_id = -1;
  clear_cards();
  // Six draws without putting back; an emptied pool is refilled in the middle of the draw.
  drawn_deskill_.clear();
  drop_idle_talents();  // the HUD may have filled the pool before the weapon was in hand
  // Each draw takes its id out, which keeps the cards different while the pool lasts. With four
  // different ids left, the first four cards use them up and the fifth draw refills the pool, so a
  // talent already on a card can turn up again.
  for (int32_t i = 0; i < cards_per_choice; ++i) drawn_deskill_.push_back(draw_from_pool("the talent table is empty"));
  // Only a confirmed talent leaves the pool.
  deskill_pool.insert(deskill_pool.end(), drawn_deskill_.begin(), drawn_deskill_.end());
  make_cards();
}

// One talent drawn from the pool and taken out of it; an emptied pool is refilled first.
int32_t survivor_ui_manager::draw_from_pool(const char* when_empty) {
  if (deskill_pool.empty()) deskill_start();
  // Still empty after a refill means that the filters left nothing, for instance because
  // everything is banished. The caller supplies the message that fits its case.
  if (deskill_pool.empty()) throw std::runtime_error(when_empty);
  // Every entry has the same chance, not every talent: an id held twice among 20 entries comes up
  // with 2 in 20. The id stays out of the pool until the caller puts it back.
  const int32_t k = world().random().range_int(0, static_cast<int32_t>(deskill_pool.size()) - 1);
  const int32_t id = deskill_pool[static_cast<size_t>(k)];
  deskill_pool.erase(deskill_pool.begin() + k);
  return id;
}

// The drawn talents' cards, in their places.
void survivor_ui_manager::make_cards() {
  // The table is parsed once here and shared by the cards, rather than once for each card.
  const auto list = game_library::parse_table<game_library::survivor_deskill>(shown_deskill_table(), "deskill");
  for (int32_t p = 0; p < static_cast<int32_t>(drawn_deskill_.size()); ++p)
    make_card(p, drawn_deskill_[static_cast<size_t>(p)], list);
}

// Replaces a banished talent in place, so the remaining cards keep their positions. If
// drawn_deskill_ is 4, 9, 4, 12, 7, 3 and position 0 is banished, 9, 12, 7 and 3 stay, and places
// 0 and 2 both get a new talent.
void survivor_ui_manager::banish_deskill_card(int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= drawn_deskill_.size())
    throw std::out_of_range("no talent card " + std::to_string(position));
  const int32_t id = drawn_deskill_[static_cast<size_t>(position)];
  // The ban has to be recorded before the draws below: a draw may refill the pool, and
  // deskill_start leaves out just the ids listed here.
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
  // Kept and fresh talents go back together after the draws, since being shown on a card does not
  // use a talent up.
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
  // The list is indexed by talent id, like the icons; an id beyond its end gets an empty label.
  if (auto* t = card->get_component_in_children<ui_text>(true))
    t->text = id >= 0 && static_cast<size_t>(id) < list.size() ? list[static_cast<size_t>(id)].name : "";
  if (game_object* icon = card->find_child("icon"))
    if (auto* image = icon->get_component<ui_image>()) image->icon = deskill_icon(id);
  // A talent already held says how many times.
  if (game_object* count = card->find_child("count"))
    if (auto* t = count->get_component<ui_text>()) {
      const survivor_player* p = survivor_player::instance;
      // player_deskill gets one entry for each pick, so counting equal ids gives the number of
      // times the talent was taken.
      const auto held = p ? std::count(p->player_deskill.begin(), p->player_deskill.end(), id) : 0;
      t->text = held > 0 ? tr("已有 ×", "Held ×") + std::to_string(held) : "";
    }
  if (auto* image = card->get_component<ui_image>()) deskill_button_select_sprites[0].apply_to(*image);
  ui_button* button = card->get_component<ui_button>();
  if (!button) button = &card->add_component<ui_button>();
  button->remove_all_listeners();
  // The listener holds the position, not the talent, and the id is looked up in drawn_deskill_ at
  // the click. drawn_deskill_ and the cards therefore have to change together.
  button->add_listener([this, position] { deskill_card_click(position); });
  // Enter, Space or the pad's A on a card take it at once.
  button->on_submit = [this, position] {
    // The click comes first because sure_select_deskill reads the selection that it stores.
    deskill_card_click(position);
    sure_select_deskill();
  };
}

void survivor_ui_manager::deskill_card_click(int32_t position) {
  if (position < 0 || static_cast<size_t>(position) >= drawn_deskill_.size())
    throw std::out_of_range("no talent card " + std::to_string(position));
  const int32_t id = drawn_deskill_[static_cast<size_t>(position)];
  // Stored before the panel is touched, so the selection counts even when there is no card box to
  // highlight.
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
  // The talent is applied before the choice is closed: finish_deskill_choice looks for
  // second_choice among the held talents, so picking it grants the second choice at this same
  // level-up.
  use_deskill(now_select_deskill_id);
  finish_deskill_choice();
}

void survivor_ui_manager::finish_deskill_choice() {
  set_text(deskill_info, "");
  now_select_deskill_id = -1;
  // The flag limits this to one extra round. The first pass sets it and returns with the panel
  // open and the time scale untouched; the second pass finds it set, goes on below and clears it
  // for the next level-up.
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
  // There is no test for an id already in the pool: unlocking it again adds another copy and so
  // raises its odds.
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

// Bonuses add up over repeated picks. Talents without a case change no number here, but they still
// unlock their children and are recorded in player_deskill.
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
      // The bonus raises the maximum; current hp is moved along with it, by 0.3 of final_max_hp()
      // as read after the bonus is set.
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
    // Assigned, not added, so a second pick puts the timer back to 300 instead of stacking.
    case talent::second_life: p.d_37_timer = 300; break;
    case talent::stronger_shockwave: p.change_exp_circle_size(0.5f); break;
    case talent::longer_invulnerability: p.wudi_during += 0.5f; break;
    // A static member, so the higher limit is shared by the summons and not kept with the player's
    // bonuses.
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
    // The velocity is the offset from the player. A monster 2 units away gets speed 2 and covers
    // about 1 unit in the half second, ending near 3; one at 4 ends near 6. can_move is cleared so
    // that its own movement does not work against the push.
    for (survivor_enemy* e : monsters_around(world(), centre, jitui_radius, run_manager().enemy_layer)) {
      caught.emplace_back(e);
      e->can_move = false;
      if (e->this_r) e->this_r->set_velocity(e->owner().position().xy() - centre);
    }
  }
  // A copy for the member, which the next burst overwrites; the steps after the waits use the
  // local list.
  jitui_enemys = caught;
  co_await wait_seconds{0.5f};
  // A monster may be gone after a wait, so each reference is resolved again here and in the last
  // loop.
  for (auto& e : caught)
    if (survivor_enemy* m = e.get())
      if (m->this_r) m->this_r->set_velocity({});
  co_await wait_seconds{0.15f};
  for (auto& e : caught)
    if (survivor_enemy* m = e.get()) m->can_move = true;
}
