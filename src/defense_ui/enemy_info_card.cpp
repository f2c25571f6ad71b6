/*
 * Once a frame, update finds the attacker under the mouse or a new touch, falls back on the pinned
 * one, and passes the result to show, which fills, places or hides the card. enemy_at picks from
 * the battle's list and changes nothing there. shown_enemy carries the choice over to the next
 * frame, so update reads it before show overwrites it. The texts are rebuilt only when show sees a
 * new attacker, rounded health or language.
 */
#include "defense_ui/enemy_info_card.hpp"

#include <cmath>
#include <cstdio>

#include "combat/arm.hpp"
#include "combat/creature.hpp"
#include "combat/enemy.hpp"
#include "data/enemy_textasset.hpp"
#include "data/table_lookup.hpp"
#include "defense/game_manager.hpp"
#include "platform/camera.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/input_state.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_system.hpp"
#include "session/local_manager.hpp"

using namespace platform;

namespace {
std::string card_whole(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
  return buf;
}

// The names of kinds `ids`, joined by commas (ids as numbers where the table has no row).
std::string card_names_of(const std::vector<int32_t>& ids) {
  // An id is used as the row's position in the table. With 10 rows, ids 3 and 40 give row 3's
  // name, then "40". Without a local_manager the table stays empty and the ids appear as numbers.
  std::vector<game_library::enemy_textasset> table;
  if (local_manager::instance)
    table = game_library::parse_table<game_library::enemy_textasset>(local_manager::instance->enemys_data_textasset,
                                                                     "enemys_data");
  std::string out;
  for (int32_t id : ids) {
    if (!out.empty()) out += ", ";
    out += id >= 0 && static_cast<size_t>(id) < table.size() ? table[static_cast<size_t>(id)].name : std::to_string(id);
  }
  return out;
}
}  // namespace

// The attackers' own circles, read from the battle's list: a query of the physics would bring the
// bodies up to date in the middle of a frame and so change the battle.
creature* enemy_info_card::enemy_at(vec2 at) const {
  camera* cam = world().main_camera();
  const game_manager* m = game_manager::instance;
  if (!cam || !m) return nullptr;
  // A widget of the screen over the point hides what is under it.
  if (!world().ui().leaves_to_world(world().ui().hit_test(at))) return nullptr;
  const vec2 p = cam->screen_to_world(at).xy();
  creature* best = nullptr;
  float best_distance = 0;
  for (const auto& r : m->enemys) {
    creature* k = r.get();
    if (!k || !k->can_find || k->hp <= 0 || !((1u << k->owner().layer) & enemy_layer)) continue;
    const auto* c = k->owner().get_component<circle_collider2d>();
    // The absolute value keeps the reach positive when x is mirrored: radius 0.4 at scale -2
    // reaches 0.8. An attacker without a circle gets 0.5.
    const float reach = c ? c->radius * std::fabs(k->owner().lossy_scale().x) : 0.5f;
    const vec2 d = k->owner().position().xy() - p;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // The nearest centre wins where circles overlap; at equal distance the earlier one in the list
    // stays.
    if (distance <= reach && (!best || distance < best_distance)) best = k, best_distance = distance;
  }
  return best;
}

std::string enemy_info_card::stats_of(const creature& c) {
  const arm* a = c.now_arm.get();
  return local_manager::pick("生命 ", "HP ") + card_whole(c.hp) + "/" + card_whole(c.final_maxhp()) + "\n" +
         local_manager::pick("攻击 ", "Attack ") + (a ? card_whole(a->final_attack(c)) : std::string("-")) + "\n" +
         local_manager::pick("速度 ", "Speed ") + card_whole(c.final_movespeed());
}

std::string enemy_info_card::traits_of(const creature& c) {
  std::string out;
  // The line break goes before each line but the first, so the text has none at its end and is
  // empty for a kind without traits.
  auto add = [&](const std::string& line) { out += (out.empty() ? "" : "\n") + line; };
  if (const auto* e = c.world().as<enemy>(c); e && e->enemy_type == game_library::enemy_type::boss)
    add(local_manager::pick("首领", "Boss"));
  if (creature::hides_until_near(c.team, c.id))
    add(local_manager::pick("隐身，靠近才现形", "Stealth: unseen until near"));
  if (const auto kids = enemy::split_kinds(c.id); !kids.empty())
    add(local_manager::pick("死亡分裂：", "Splits into ") + card_names_of(kids));
  if (enemy::bursts_on_death(c.id)) add(local_manager::pick("死亡爆炸", "Bursts when it dies"));
  return out;
}

void enemy_info_card::update() {
  const input_state& in = world().input();
  vec2 at = in.mouse_position;
  bool pressed = in.get_mouse_button_down(0);
  for (const auto& t : in.touches)  // a finger presses where it lands
    if (!pressed && t.phase == touch_point::began) pressed = true, at = t.position;
  creature* under = enemy_at(at);
  // A press over nothing, or over a widget that covers the field, gives null here and so releases
  // the pin.
  if (pressed) pinned = under != nullptr;
  creature* now = under ? under : pinned ? shown_enemy.get() : nullptr;
  // enemy_at has already dropped the dead, so this catches a pinned attacker whose health ran out
  // while its object still exists.
  if (now && now->hp <= 0) now = nullptr;
  if (!now) pinned = false;
  show(now, at);
}

void enemy_info_card::show(creature* c, vec2 at) {
  game_object* k = card.get();
  if (!k) return;
  if (!c) {
    shown_enemy = nullptr;
    written_key_ = -1;
    if (k->active_self()) k->set_active(false);
    return;
  }
  // Two attackers can share a key, so a change of attacker must void it. Compare before
  // shown_enemy is overwritten.
  if (shown_enemy.get() != c) written_key_ = -1;
  shown_enemy = c;
  if (!k->active_self()) k->set_active(true);
  // Health and language share one number: 37.4 hp gives 74, or 75 in English. Living attackers
  // give keys of 0 or more, so -1 always forces a write.
  const int64_t key = static_cast<int64_t>(std::lround(c->hp)) * 2 + (local_manager::english() ? 1 : 0);
  if (key != written_key_) {
    written_key_ = key;
    if (ui_text* t = name_text.get()) t->text = c->creature_name;
    if (ui_text* t = stats_text.get()) t->text = stats_of(*c);
    if (ui_text* t = traits_text.get()) t->text = traits_of(*c);
  }
  // Beside the pointer (left of it on the right half of the screen), kept on the canvas.
  if (auto* rt = k->get_component<rect_transform>()) {
    const vec2 size = rt->size_delta;
    // The position is the card's centre, hence the half width: 300 wide with the pointer at x 200
    // puts the centre at 380 and the near edge at 230, 30 clear of the pointer.
    const float x = at.x > canvas_width / 2 ? at.x - size.x / 2 - 30 : at.x + size.x / 2 + 30;
    // Keeps a margin of 10 above and below: a card 200 high is never centred lower than 110.
    const float y = std::fmin(std::fmax(at.y, size.y / 2 + 10), canvas_height - size.y / 2 - 10);
    rt->anchor_min = rt->anchor_max = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->anchored_position = {x, y};
  }
}

void enemy_info_card::reflect(reflector& r) {
  r.field("card", card);
  r.field("name_text", name_text);
  r.field("stats_text", stats_text);
  r.field("traits_text", traits_text);
  r.field("enemy_layer", enemy_layer);
  r.field("shown_enemy", shown_enemy);
  r.field("pinned", pinned);
}
