/*
 * Wraps each build function below in a template that holds a name and a closure, and stores the
 * templates in arrays indexed by weapon or summon id. Nothing is created in the scene until a
 * template's closure runs with an engine; it then assembles the object, its children and the
 * pointers between them. The weapon builders look up the summon, link and glow templates through
 * the one shared instance, so they may run only after its constructor has returned. The lists
 * filled at the end hold plain pointers into that instance.
 */
#include "scenes/classical_special_templates.hpp"

#include <algorithm>
#include <functional>
#include <string>

#include "combat/cluster_bomb.hpp"
#include "combat/directional_missile.hpp"
#include "combat/howitzer.hpp"
#include "combat/player_summon.hpp"
#include "combat/ray_gun.hpp"
#include "combat/recovery_magic.hpp"
#include "combat/rocket.hpp"
#include "combat/summon_arm.hpp"
#include "combat/thunder_chain.hpp"
#include "combat/thunder_script.hpp"
#include "platform/animator.hpp"
#include "platform/audio_source.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/line_renderer.hpp"
#include "platform/nav_agent.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/sprite_renderer.hpp"
#include "scenes/hidden_with_picture.hpp"
#include "scenes/shell_shadow.hpp"
#include "scenes/sprite_parts.hpp"
#include "scenes/zhanbei_screen.hpp"

using namespace platform;
using game_library::creature_team;

namespace classical_special_build {
using S = classical_special_templates;

constexpr int effect_layer = 11;
constexpr int player_layer = 9;

// Called through function pointers, so default arguments do not apply: each call has to pass every
// one.
constexpr auto icon = &sprite_parts::icon;
constexpr auto shape = &sprite_parts::shape;

// ---- summoned units ----

struct unit_look {
  // Ends the object's name, as in "summon_0_spirit".
  const char* name;
  const char* icon;
  color tint;
  color ring;
};
// Indexed by summon id. With a row too few this would still compile, but leave a null name for
// build_unit to append to a string.
constexpr unit_look unit_looks[S::summon_count] = {
    {"spirit", "ghost", {0.75f, 0.9f, 1.0f, 0.85f}, {0.6f, 0.85f, 1.0f, 0.7f}},
    {"wolf", "wolf-head", {0.8f, 0.75f, 0.65f, 1}, {0.3f, 0.6f, 1.0f, 0.9f}},
};

// A bar whose parent the creature scales to (facing, 0.1, 1); the fill shrinks to its left end.
game_object& bar(engine& e, game_object& bars, const char* name, float y, color fill, bool back, int order) {
  auto& holder = e.create_object(name, &bars);
  holder.set_local_position({0, y, 0});
  // The size that lasts is set on the bars group above. With its scale of (0.9, 1.6) a bar is 0.9
  // wide and 0.1 * 1.6 = 0.16 high.
  holder.set_local_scale({1, 0.1f, 1});
  if (back)
    shape(e.create_object("back", &holder), sprite_shape::rect, {0.05f, 0.05f, 0.05f, 0.8f}, {1.06f, 1.5f}, order);
  auto& f = e.create_object("fill", &holder);
  // Each bar takes two sorting orders, back and fill: 40 and 41 for health, 42 and 43 for the
  // shield, all below the reload mark's 44.
  shape(f, sprite_shape::rect, fill, {1, 1}, order + 1);
  // The fill is returned, not the holder: the creature reaches the holder as the fill's parent.
  return f;
}

// Shaped like the battle's soldiers: one body collider, path agent, picture, ring, bars, reload mark.
game_object& build_unit(engine& e, int id) {
  // The id is not checked; it must be below summon_count.
  const unit_look& look = unit_looks[id];
  auto& o = e.create_object(std::string("summon_") + std::to_string(id) + "_" + look.name);
  o.tag = "player";
  o.layer = player_layer;
  auto& body = o.add_component<rigidbody2d>();
  body.mass = 1;
  o.add_component<circle_collider2d>().radius = 0.35f;
  o.add_component<nav_agent>();
  o.add_component<animator>();
  icon(o, look.icon, look.tint, 1.05f, 20);
  auto& c = o.add_component<player_summon>();
  c.team = creature_team::player;
  c.remove_maxmannum = false;  // summons hold no place of the population cap
  auto& ring = e.create_object("team_ring", &o);
  ring.set_local_position({0, -0.28f, 0});
  shape(ring, sprite_shape::ring, look.ring, {0.8f, 0.36f}, 18);
  auto& bars = e.create_object("bars", &o);
  bars.set_local_position({0, 0.55f, 0});
  // The bars' size belongs here, since the creature overwrites the scale of each holder below. The
  // shield bar's 0.14 is stretched too: it sits 0.14 * 1.6 = 0.224 above the health bar.
  bars.set_local_scale({0.9f, 1.6f, 1});
  bars.add_component<hidden_with_picture>();
  c.hp_slider = &bar(e, bars, "hp_bar", 0, {0.3f, 0.9f, 0.35f, 1}, true, 40);
  c.shield_slider = &bar(e, bars, "shield_bar", 0.14f, {0.45f, 0.75f, 1.0f, 1}, false, 42);
  auto& reload = e.create_object("change_bullet_ui", &o);
  reload.set_local_position({0.38f, 0.38f, 0});
  icon(reload, "hourglass", {1, 0.9f, 0.4f, 1}, 0.3f, 44);
  reload.set_active(false);
  c.change_bullet_ui_gameobject = &reload;
  return o;
}

// ---- weapons ----

game_object& weapon_object(engine& e, int id) {
  // Common start of each weapon. The muzzle is made before gun_parts or beam_parts add anything,
  // which keeps it child 0.
  auto& o = e.create_object("arm_" + std::to_string(id));
  icon(o, zhanbei_arm_icons[static_cast<size_t>(id)], {0.9f, 0.9f, 0.95f, 1}, 0.7f, 25);
  auto& muzzle = e.create_object("muzzle", &o);  // child 0
  muzzle.set_local_position({0.42f, 0.04f, 0});
  return o;
}

// The magazine family: a muzzle flash and the reload sound.
void gun_parts(engine& e, game_object& o, ordinary_gun& g) {
  // Takes the base gun type, so it serves each weapon class here that derives from ordinary_gun.
  auto& flash = e.create_object("gun_attack_effect", &o);
  flash.set_local_position({0.55f, 0.04f, 0});
  shape(flash, sprite_shape::circle, {1.0f, 0.9f, 0.45f, 0.95f}, {0.22f, 0.22f}, 26);
  flash.set_active(false);
  g.gun_attack_effect = &flash;
  o.add_component<audio_source>().clip = "reload";
}

// The beam's line (world points, drawn only while it fires) with its glow at the muzzle (child 0)
// and a jagged flash where it ends on something (child 1).
void beam_parts(engine& e, game_object& o, color tint, float width) {
  auto& beam = e.create_object("beam", &o);
  auto& line = beam.add_component<line_renderer>();
  line.width = width;
  line.tint = tint;
  line.sorting_order = 32;
  line.set_position_count(2);
  line.set_enabled(false);
  auto& glow = e.create_object("glow", &beam);
  glow.set_local_position({0.45f, 0.04f, 0});
  shape(glow, sprite_shape::circle, {tint.r, tint.g, tint.b, 0.8f}, {0.3f, 0.3f}, 33);
  glow.set_active(false);
  // Has to follow the glow, or the two would swap child numbers.
  sprite_parts::beam_end_flash(e, beam, tint, width, 0.35f);
}

// An id added to arm_ids also needs a case here; without one its object gets a picture and a
// muzzle but no weapon component.
game_object& build_arm(engine& e, int id) {
  auto& o = weapon_object(e, id);
  switch (id) {
    case 5:
    case 26: {
      auto& g = o.add_component<ray_gun>();
      gun_parts(e, o, g);
      beam_parts(e, o, id == 5 ? color{1.0f, 0.3f, 0.3f, 0.9f} : color{0.4f, 0.9f, 1.0f, 0.9f}, id == 5 ? 0.1f : 0.16f);
      break;
    }
    case 10: gun_parts(e, o, o.add_component<cluster_bomb>()); break;
    case 21: gun_parts(e, o, o.add_component<directional_missile>()); break;
    case 11:
    case 27: gun_parts(e, o, o.add_component<rocket>()); break;
    // Points at the template in the shared instance, not at a built object, so it stays valid
    // however many weapons come and go.
    case 13: o.add_component<recovery_magic>().heal_effect = &S::get().heal_glow; break;
    case 18:
    case 19: {
      auto& s = o.add_component<summon_arm>();
      // Weapon 18 calls summon 0, the spirit; weapon 19 calls summon 1, the wolf.
      s.summon_perfab = &S::get().summons[id == 18 ? 0 : 1];
      s.summon_position = {0.9f, 0.5f, 0};
      break;
    }
    case 23: o.add_component<thunder_chain>().thunder_perfab = &S::get().thunder_link; break;
    default: break;
  }
  return o;
}

// A shell: a small trigger that flies its arc by position; dynamic like the other projectiles.
game_object& build_shell(engine& e, int id) {
  auto& o = e.create_object("shell_" + std::to_string(id));
  o.layer = effect_layer;
  auto& body = o.add_component<rigidbody2d>();
  body.mass = 0.05f;
  auto& col = o.add_component<circle_collider2d>();
  col.is_trigger = true;
  col.radius = 0.2f;
  // Only the picture depends on the id: a grenade for 11, a dark disc for 27.
  if (id == 11) icon(o, "grenade", {0.85f, 0.8f, 0.55f, 1}, 0.9f, 30);
  else shape(o, sprite_shape::circle, {0.3f, 0.3f, 0.28f, 1}, {0.55f, 0.55f}, 30);
  o.add_component<audio_source>();
  o.add_component<howitzer>();
  // Its shadow on the ground line below the arc, under the creatures.
  auto& shadow = e.create_object("shadow", &o);
  // Order 16 lies below a summoned unit's ring (18) and picture (20), while the shell itself is
  // drawn at 30.
  shape(shadow, sprite_shape::circle, {0, 0, 0, 0.55f}, {0.8f, 0.34f}, 16).outline = {0, 0, 0, 0};
  shadow.add_component<shell_shadow>();
  return o;
}

// The heal on the mended ally: a green glow that widens and fades under it (a growing sprite is
// drawn as a disc), a cross beside it.
game_object& build_heal_glow(engine& e) {
  auto& o = e.create_object("heal_glow");
  auto& glow = e.create_object("glow", &o);
  glow.set_local_position({0, -0.2f, 0});
  // Order 19 fits between a unit's ring at 18 and its picture at 20.
  auto& disc = shape(glow, sprite_shape::circle, {0.35f, 1.0f, 0.45f, 0.55f}, {1.4f, 0.8f}, 19);
  disc.outline = {0.6f, 1.0f, 0.65f, 0.9f};
  disc.grow_seconds = 0.6f;
  auto& cross = e.create_object("cross", &o);
  cross.set_local_position({0.42f, 0.12f, 0});  // beside it, clear of its bars
  // Order 46 draws it over the bars and the reload mark, which end at 44.
  icon(cross, "health-increase", {0.4f, 1.0f, 0.5f, 1}, 0.5f, 46);
  return o;
}

// One link of chain lightning: a pale blue line that waves and shakes, its ends fixed.
game_object& build_link(engine& e) {
  auto& o = e.create_object("thunder_link");
  auto& line = o.add_component<line_renderer>();
  line.width = 0.11f;
  line.tint = {0.78f, 0.9f, 1.0f, 1};
  line.sorting_order = 36;
  auto& t = o.add_component<thunder_script>();
  t.PosSize = 8;
  t.useArcing = false;
  t.useSine = true;
  t.useWiggle = true;
  t.X = true;  // both axes: links that run up or down shake as well as level ones
  t.Y = true;
  t.Z = false;
  t._SineScaleY = 0.18f;
  t._RandomSize = 0.025f;
  t._Speed = 12;
  t.lineRenderer = &line;
  return o;
}

// The lambdas passed in spell out their reference return type; without it they would return a
// game_object by value instead of the one the engine holds.
template <class F>
object_template make(std::string name, F f) {
  return {std::move(name), std::function<game_object&(engine&)>(f)};
}

}  // namespace classical_special_build

classical_special_templates::classical_special_templates() {
  using namespace classical_special_build;
  // The id is captured by value because the closure runs long after the loop has ended. Slots of
  // ids outside arm_ids keep an empty template.
  for (int id : arm_ids)
    arms[static_cast<size_t>(id)] =
        make("arm_" + std::to_string(id), [id](engine& e) -> game_object& { return build_arm(e, id); });
  // The template is called "launcher_11", but the object it builds is "shell_11".
  for (int id : shell_ids)
    launchers[static_cast<size_t>(id)] =
        make("launcher_" + std::to_string(id), [id](engine& e) -> game_object& { return build_shell(e, id); });
  for (int id = 0; id < summon_count; ++id)
    summons[static_cast<size_t>(id)] =
        make("summon_" + std::to_string(id), [id](engine& e) -> game_object& { return build_unit(e, id); });
  thunder_link = make("thunder_link", [](engine& e) -> game_object& { return build_link(e); });
  heal_glow = make("heal_glow", [](engine& e) -> game_object& { return build_heal_glow(e); });
}

const classical_special_templates& classical_special_templates::get() {
  // Built on the first call and kept until the program exits, which keeps the handed-out pointers
  // valid. The constructor must not call get(), directly or by running a builder, as this static
  // would still be initializing.
  static const classical_special_templates t;
  return t;
}

void classical_special_templates::add_to(std::vector<const object_template*>& arm_list,
                                         std::vector<const object_template*>& launcher_list) const {
  // Only ever grows: an empty list becomes 39 null entries, a longer one keeps its tail.
  if (arm_list.size() < static_cast<size_t>(arm_count)) arm_list.resize(arm_count, nullptr);
  if (launcher_list.size() < static_cast<size_t>(arm_count)) launcher_list.resize(arm_count, nullptr);
  // Replaces whatever stands at these ids. The lists from classical_templates hold null there, so
  // they have to be filled first and overlaid with this afterwards.
  for (int id : arm_ids) arm_list[static_cast<size_t>(id)] = &arms[static_cast<size_t>(id)];
  for (int id : shell_ids) launcher_list[static_cast<size_t>(id)] = &launchers[static_cast<size_t>(id)];
}
