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
#include "platform/ui_canvas.hpp"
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
  // The spot itself takes the keyboard's and the gamepad's focus: pressed, it raises its panel.
  if (auto* w = owner().get_component<world_space_button>()) w->onClick = {[this] { press_spot(); }};
  return_building();
}

// A press on the spot: its panel rises (or, raised, goes down) and every other spot's goes down.
void buildings_space::press_spot() {
  const bool was_up = button_animator && button_animator->get_bool("up");
  for (auto* s : world().find_objects_of_type<buildings_space>())
    if (s != this) s->set_plane_down();
  if (was_up) set_plane_down();
  else set_plane_up();
}

void buildings_space::show_picture(const std::string& icon) {
  if (auto* s = owner().get_component<sprite_renderer>()) s->icon = icon;
}

void buildings_space::clear_all() {
  for (auto& ref : select_buttons) {
    world_space_button* b = ref.get();
    if (!b) continue;
    if (ui_text* t = label_of(*b)) t->text.clear();
    b->onClick.clear();
    set_shown(*b, false);
  }
}

// Shown or not, the button keeps its object and its collider (the physics stays as it was): its
// pictures, its label and its presses are switched.
void buildings_space::set_shown(world_space_button& b, bool on) {
  b.set_enabled(on);
  std::vector<game_object*> parts{&b.owner()};
  for (size_t i = 0; i < parts.size(); ++i) {
    game_object& o = *parts[i];
    if (auto* s = o.get_component<sprite_renderer>()) s->set_enabled(on);
    if (auto* c = o.get_component<ui_canvas>()) c->set_enabled(on);
    for (game_object* ch : o.children()) parts.push_back(ch);
  }
}

bool buildings_space::is_shown(const world_space_button& b) { return b.enabled(); }

void buildings_space::offer(world_space_button& b, const std::string& label, world_space_button::action a) {
  if (ui_text* t = label_of(b)) t->text = label;
  b.onClick.clear();
  b.onClick.push_back(std::move(a));
  set_shown(b, true);
}

std::string buildings_space::price_label(const std::string& name, int32_t price) {
  return name + "\n<color=#ffd24d>" + std::to_string(price) + "</color>";
}

// A button offers a building with its price on it; a button with nothing to offer is not shown.
void buildings_space::return_building() {
  game_manager& m = spot_manager();
  now_able_id = -1;
  show_picture(m.default_sprite);
  const auto table =
      game_library::parse_table<game_library::building_textasset>(spot_tables().building_textasset, "building");
  clear_all();
  for (size_t i = 0; i < can_build_id.size() && i < select_buttons.size(); ++i) {
    world_space_button* b = select_buttons[i].get();
    if (!b) continue;
    const int32_t id = can_build_id[i];
    game_library::check_table_row(id, table.size(), "building");
    const auto& row = table[static_cast<size_t>(id)];
    const int32_t price = building_price(id, row.price, m.hero_level);
    offer(*b, price_label(row.name, price), [this, id, price] {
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

// Built: button 0 demolishes, the others offer nothing and are not shown.
void buildings_space::start_building(int32_t id) {
  game_manager& m = spot_manager();
  if (id < 0 || static_cast<size_t>(id) >= m.all_building_sprites.size())
    throw std::out_of_range("no picture for building " + std::to_string(id) + " (" +
                            std::to_string(m.all_building_sprites.size()) + " pictures)");
  now_able_id = id;
  show_picture(m.all_building_sprites[static_cast<size_t>(id)]);
  clear_all();
  if (world_space_button* b = select_buttons[0].get())
    offer(*b, local_manager::pick(demolish_label, demolish_label_en), [this] { return_building(); });
}

void buildings_space::set_plane_up() {
  if (auto* a = button_animator.get(); a && !a->get_bool("up")) a->set_bool("up", true);
}

void buildings_space::set_plane_down() {
  if (auto* a = button_animator.get(); a && a->get_bool("up")) a->set_bool("up", false);
}

void buildings_space::building_run() {
  game_manager& m = spot_manager();
  if (m.is_start_wave) timer -= 0.02f;
  if (timer > 0 || now_able_id != 0) return;
  const float x = world().random().range_float(-3, 3);
  const float y = world().random().range_float(-3, 3);
  m.creat_creature(8, game_library::creature_team::player, {x, y}, 17, false);
  timer = m.hero_level < 4 ? 60.0f : 40.0f;
}

void buildings_space::reflect(reflector& r) {
  r.field("can_build_id", can_build_id);
  r.field("select_buttons", select_buttons);
  r.field("button_animator", button_animator);
  r.field("now_able_id", now_able_id, {-1, 100});
  r.field("timer", timer, {0, 1e9});
}
