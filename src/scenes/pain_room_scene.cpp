/*
 * Turns the classical battle into a damage test: it builds that scene, adds a report text to its
 * HUD and gives game_manager a template for the dummy. The dummy itself is not created here. When
 * the template's builder runs, it finds the text by path and links it to pain_model, so the text
 * must exist by then.
 */
#include "scenes/pain_room_scene.hpp"

#include "combat/pain_model.hpp"
#include "defense/game_manager.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/object_template.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/ui_text.hpp"
#include "scenes/classical_scene.hpp"
#include "scenes/classical_templates.hpp"
#include "scenes/sprite_parts.hpp"
#include "shell/widget_factory.hpp"

using namespace platform;
using W = widget_factory;

namespace {
using T = classical_templates;

// Where the dummy's report stands on the battle screen.
constexpr const char* report_path = "battle_hud/pain_text";

game_object& build_pain_model(engine& e) {
  auto& o = e.create_object("pain_model");
  o.tag = "enemy";
  o.layer = T::enemy_layer;
  // It never moves: a fixed body that shots and blades strike like any attacker.
  o.add_component<rigidbody2d>().type = body_type::static_body;
  o.add_component<circle_collider2d>().radius = 0.8f;
  // The picture is the dummy's own sprite, so the hit flash shows on it.
  sprite_parts::icon(o, "target-dummy", {1, 1, 1, 1}, 2.2f, 20).outline = {0.45f, 0.14f, 0.11f, 1};
  auto& plate = e.create_object("plate", &o);
  plate.set_local_position({0, -0.9f, 0});
  sprite_parts::shape(plate, sprite_shape::circle, {0.55f, 0.42f, 0.25f, 0.8f}, {1.8f, 0.6f}, 12).outline = {0, 0, 0,
                                                                                                             0};
  auto& c = o.add_component<pain_model>();
  if (game_object* t = e.find(report_path, true)) c.pain_text = t->get_component<ui_text>();
  return o;
}

// Without a battle_hud no text is made.
void build_report(engine& e) {
  game_object* hud = e.find("battle_hud", true);
  if (!hud) return;
  ui_text& t = W::text(e, *hud, "pain_text", {-560, 395}, {620, 110}, "", 34, text_align::left);
  t.outline = true;
  t.tint = {1, 0.92f, 0.6f, 1};
}
}  // namespace

// The static is built on the first call and lasts until the program ends, so the pointer given to
// game_manager stays valid.
const object_template& pain_model_template() {
  static const object_template t{"pain_model", build_pain_model};
  return t;
}

// The battle comes first because the later steps look up battle_hud and game_manager by name.
void build_pain_room_scene(engine& e) {
  build_classical_scene(e);
  build_report(e);
  if (game_object* o = e.find("game_manager", true))
    if (auto* m = o->get_component<game_manager>()) m->pain_model_perfab = &pain_model_template();
}
