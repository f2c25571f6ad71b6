/*
 * Makes the templates of two summons, a spider and a drone. summon_body creates what they share, a
 * tagged trigger body with a sprite, and each builder then sets its id and adds its own parts.
 * Both templates sit in one static array, whose order is the index callers use.
 */
#include "scenes/survivor_summon_templates.hpp"

#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/sprite_renderer.hpp"
#include "scenes/survivor_templates.hpp"
#include "survivor/survivor_summon.hpp"

using namespace platform;

namespace {
// Summons share the projectiles' layer: their contact areas meet monsters and push nothing.
game_object& summon_body(engine& e, const char* name, const char* icon, color tint, float size, body_type type) {
  auto& o = e.create_object(name);
  o.tag = "summon";
  o.layer = survivor_templates::projectile_layer;
  auto& body = o.add_component<rigidbody2d>();
  body.type = type;
  auto& c = o.add_component<circle_collider2d>();
  // The contact circle is smaller than the picture: a spider of size 0.7 gets radius 0.28, so 0.56
  // across.
  c.radius = size * 0.4f;
  c.is_trigger = true;
  auto& s = o.add_component<sprite_renderer>();
  s.icon = icon;
  s.tint = tint;
  s.size = {size, size};
  s.sorting_order = 22;
  return o;
}

game_object& build_spider(engine& e) {
  auto& o = summon_body(e, "spider", "spider-alt", {0.55f, 0.85f, 0.45f, 1}, 0.7f, body_type::dynamic);
  o.add_component<survivor_summon>().id = survivor_summon::spider_id;
  return o;
}

game_object& build_drone(engine& e) {
  auto& o = summon_body(e, "drone", "delivery-drone", {0.6f, 0.8f, 1, 1}, 0.8f, body_type::kinematic);
  // The muzzle must stay the first child, so create nothing else under the drone before it.
  e.create_object("muzzle", &o).set_local_position({0.3f, 0, 0});
  o.add_component<survivor_summon>().id = survivor_summon::drone_id;
  return o;
}
}  // namespace

const std::array<object_template, 2>& survivor_summon_templates() {
  static const std::array<object_template, 2> t{object_template{"spider", build_spider},
                                                object_template{"drone", build_drone}};
  return t;
}
