/*
 * Runs one build spot: its four buttons either offer buildings or, once one stands, a demolish
 * action. start() and demolishing both lead to return_building(), which empties the spot and binds
 * the purchases; a purchase takes the gold and calls start_building(), which rebinds the buttons.
 * now_able_id tells the two states apart, and building_run() reads it at each fixed step to decide
 * on production. Gold, hero level and pictures belong to the battle manager, and prices and names
 * come from the localization manager's tables, so both must exist.
 */
#include "defense_ui/buildings_space.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "data/building_textasset.hpp"
#include "data/table_lookup.hpp"
#include "defense/game_manager.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"
#include "platform/sprite_renderer.hpp"
#include "session/data_transform.hpp"
#include "session/local_manager.hpp"

using namespace platform;

namespace {
game_manager& spot_manager() {
  if (!game_manager::instance) throw std::runtime_error("no battle manager in the scene");
  return *game_manager::instance;
}

const local_manager& spot_tables() {
  if (!local_manager::instance) throw std::runtime_error("no localization manager in the scene");
  return *local_manager::instance;
}
}  // namespace

int32_t buildings_space::building_price(int32_t id, int32_t table_price, int32_t hero_level) {
  // With a table price of 120, building 0 costs 70 at level 6 and 120 at level 5. A table price of
  // 30 would give -20, which the next line lifts to 0.
  const int32_t price = id == 0 && hero_level >= 6 ? table_price - 50 : table_price;
  return std::max(0, price);
}

int32_t buildings_space::price_of(int32_t id) const {
  const auto row =
      game_library::table_record<game_library::building_textasset>(spot_tables().building_textasset, id, "building");
  return building_price(id, row.price, spot_manager().hero_level);
}

ui_text* buildings_space::label_of(const world_space_button& b) {
  return b.owner().get_component_in_children<ui_text>(true);
}

void buildings_space::start() {
  button_animator = owner().get_component<animator>();
  return_building();
}

void buildings_space::show_picture(const std::string& icon) {
  if (auto* s = owner().get_component<sprite_renderer>()) s->icon = icon;
}

void buildings_space::label_all(const std::string& s, bool clear_actions) {
  for (auto& ref : select_buttons) {
    world_space_button* b = ref.get();
    if (!b) continue;
    if (ui_text* t = label_of(*b)) t->text = s;
    if (clear_actions) b->onClick.clear();
  }
}

void buildings_space::return_building() {
  game_manager& m = spot_manager();
  // Leaving id 0 is what stops production. The timer is not reset here.
  now_able_id = -1;
  show_picture(m.default_sprite);
  const auto table =
      game_library::parse_table<game_library::building_textasset>(spot_tables().building_textasset, "building");
  // Buttons beyond the offered list keep this text; the loop below overwrites the others.
  label_all(spot_tables().line(18), false);
  for (size_t i = 0; i < can_build_id.size() && i < select_buttons.size(); ++i) {
    world_space_button* b = select_buttons[i].get();
    if (!b) continue;
    const int32_t id = can_build_id[i];
    game_library::check_table_row(id, table.size(), "building");
    const auto& row = table[static_cast<size_t>(id)];
    if (ui_text* t = label_of(*b)) t->text = row.name;
    const int32_t price = building_price(id, row.price, m.hero_level);
    b->onClick.clear();
    // Id and price are captured by value, since the table and its row are gone when this function
    // returns. The gold is checked at the click; having exactly the price is enough.
    b->onClick.emplace_back([this, id, price] {
      game_manager& gm = spot_manager();
      if (gm.glod_coin < price) {
        data_transform::global_tips(spot_tables().line(16));
        return;
      }
      gm.glod_coin -= price;
      start_building(id);
    });
  }
}

void buildings_space::start_building(int32_t id) {
  game_manager& m = spot_manager();
  // Checked before anything on the spot changes, so a bad id leaves its state and picture as they
  // were.
  if (id < 0 || static_cast<size_t>(id) >= m.all_building_sprites.size())
    throw std::out_of_range("no picture for building " + std::to_string(id) + " (" +
                            std::to_string(m.all_building_sprites.size()) + " pictures)");
  now_able_id = id;
  show_picture(m.all_building_sprites[static_cast<size_t>(id)]);
  // Drops the purchase actions from the buttons, so nothing can be bought on an occupied spot. The
  // first button then gets its new role.
  label_all("不可用", true);
  if (world_space_button* b = select_buttons[0].get()) {
    if (ui_text* t = label_of(*b)) t->text = "拆除";
    b->onClick.emplace_back([this] { return_building(); });
  }
}

void buildings_space::set_plane_up() {
  if (auto* a = button_animator.get(); a && !a->get_bool("up")) a->set_bool("up", true);
}

void buildings_space::set_plane_down() {
  if (auto* a = button_animator.get(); a && a->get_bool("up")) a->set_bool("up", false);
}

void buildings_space::building_run() {
  game_manager& m = spot_manager();
  // Counts down during waves whatever stands here, even on an empty spot. Building 0 put up with
  // the timer at or below zero makes its first fighter at the next fixed step.
  if (m.is_start_wave) timer -= 0.02f;
  if (timer > 0 || now_able_id != 0) return;
  const float x = world().random().range_float(-3, 3);
  const float y = world().random().range_float(-3, 3);
  m.creat_creature(8, game_library::creature_team::player, {x, y}, 17, false);
  // At 0.02 a step, 60 seconds are about 3000 steps of a running wave and 40 are about 2000. The
  // hero level counts at the moment a fighter is made.
  timer = m.hero_level < 4 ? 60.0f : 40.0f;
}

void buildings_space::reflect(reflector& r) {
  r.field("can_build_id", can_build_id);
  r.field("select_buttons", select_buttons);
  r.field("button_animator", button_animator);
  r.field("now_able_id", now_able_id, {-1, 100});
  r.field("timer", timer);
}
