// Every public field of a class is in its field list (reflect() for components, visit() for
// records), so the console's dump shows it and set reaches it. The compiler tells what the public
// fields are: clang's AST of the class's header, read as JSON.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "class_fields.hpp"
#include "combat/Flash.hpp"
#include "combat/arm.hpp"
#include "combat/bomb_collision.hpp"
#include "combat/cluster_bomb.hpp"
#include "combat/creature.hpp"
#include "combat/directional_missile.hpp"
#include "combat/effect_pool.hpp"
#include "combat/enemy.hpp"
#include "combat/fall_stone.hpp"
#include "combat/flamethrower.hpp"
#include "combat/flamethrower_flame.hpp"
#include "combat/hero.hpp"
#include "combat/howitzer.hpp"
#include "combat/launcher.hpp"
#include "combat/mainbase.hpp"
#include "combat/near_attack_object.hpp"
#include "combat/ordinary_bullet_object_pool.hpp"
#include "combat/ordinary_gun.hpp"
#include "combat/ordinary_near_arm.hpp"
#include "combat/pain_model.hpp"
#include "combat/player.hpp"
#include "combat/player_summon.hpp"
#include "combat/ray_gun.hpp"
#include "combat/recovery_magic.hpp"
#include "combat/rocket.hpp"
#include "combat/shotgun.hpp"
#include "combat/summon_arm.hpp"
#include "combat/thunder_chain.hpp"
#include "combat/thunder_script.hpp"
#include "data/arm_textasset.hpp"
#include "data/base_class.hpp"
#include "data/buff.hpp"
#include "data/building_textasset.hpp"
#include "data/defense_map_textasset.hpp"
#include "data/enemy_textasset.hpp"
#include "data/hero_strength_textasset.hpp"
#include "data/hero_textasset.hpp"
#include "data/hero_upgrade_textasset.hpp"
#include "data/skill.hpp"
#include "data/soldiers_deskill.hpp"
#include "data/solider_textasset.hpp"
#include "data/summon_textasset.hpp"
#include "data/survivor_arm_data_textasset.hpp"
#include "data/survivor_deskill.hpp"
#include "data/survivor_enemy_data_textasset.hpp"
#include "data/survivor_enemy_zengyi.hpp"
#include "data/survivor_player_data_textasset.hpp"
#include "data/survivor_summon_data_textasset.hpp"
#include "data/survivor_summon_zengyi.hpp"
#include "data/zengyi.hpp"
#include "defense/battle_progress.hpp"
#include "defense/defense_hud_listener.hpp"
#include "defense/game_manager.hpp"
#include "defense_ui/battle_pain_num.hpp"
#include "defense_ui/battle_pain_nums.hpp"
#include "defense_ui/battle_pause.hpp"
#include "defense_ui/battle_result.hpp"
#include "defense_ui/buildings_space.hpp"
#include "defense_ui/defense_hud.hpp"
#include "defense_ui/enemy_info_card.hpp"
#include "defense_ui/skill_button.hpp"
#include "defense_ui/summon_solider_button.hpp"
#include "defense_ui/wave_preview.hpp"
#include "platform/animator.hpp"
#include "platform/audio_source.hpp"
#include "platform/camera.hpp"
#include "platform/camera_follow.hpp"
#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/layout_group.hpp"
#include "platform/light2d.hpp"
#include "platform/line_renderer.hpp"
#include "platform/nav_agent.hpp"
#include "platform/rect_transform.hpp"
#include "platform/reflector.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_canvas.hpp"
#include "platform/ui_dropdown.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_joystick.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_text.hpp"
#include "platform/world_space_button.hpp"
#include "scenes/battlefield_nav.hpp"
#include "scenes/falling_bomb_look.hpp"
#include "scenes/hidden_with_picture.hpp"
#include "scenes/panel_slide.hpp"
#include "scenes/shell_shadow.hpp"
#include "session/battle_report.hpp"
#include "session/data_transform.hpp"
#include "session/game_options.hpp"
#include "session/local_manager.hpp"
#include "session/local_text.hpp"
#include "session/local_ui.hpp"
#include "shell/ad_sdk.hpp"
#include "shell/ad_sdk_api.hpp"
#include "shell/ad_sdk_manager.hpp"
#include "shell/ad_sdk_toast.hpp"
#include "shell/click_other_close.hpp"
#include "shell/fangchenmi.hpp"
#include "shell/fangchenmi_service.hpp"
#include "shell/game_settings_panel.hpp"
#include "shell/gamemainmenu.hpp"
#include "shell/main_menu.hpp"
#include "shell/ordinary_button.hpp"
#include "shell/ordinary_slider.hpp"
#include "shell/textmesh_duel.hpp"
#include "shell/ui_sprite.hpp"
#include "shell/zhanbei_UI.hpp"
// Run statistics, history and difficulty.
#include "shell/difficulty_select.hpp"
#include "shell/run_history_panel.hpp"
#include "survivor/camera_flower.hpp"
#include "survivor/exp_point.hpp"
#include "survivor/launcher_survivor_mode.hpp"
#include "survivor/ordinary_bullet_object_pool_survivor_mode.hpp"
#include "survivor/survivor_arm.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_hp_bar.hpp"
#include "survivor/survivor_hud_listener.hpp"
#include "survivor/survivor_mode_change_bullet.hpp"
#include "survivor/survivor_mode_enemy_object_pool.hpp"
#include "survivor/survivor_mode_exp_circle.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_pain_num.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor/survivor_run_stats.hpp"
#include "survivor/survivor_select_character_ui.hpp"
#include "survivor/survivor_special_arm.hpp"
#include "survivor/survivor_summon.hpp"
#include "survivor_combat/survivor_blast_shell.hpp"
#include "survivor_combat/survivor_combat_arm.hpp"
#include "survivor_ui/boss_warning.hpp"
#include "survivor_ui/deskill_choice_buttons.hpp"
#include "survivor_ui/draw_reward.hpp"
#include "survivor_ui/survivor_run_details.hpp"
#include "survivor_ui/survivor_ui_manager.hpp"

using namespace class_fields;

namespace {

// The names a class lists: as fields (dumped and settable) and as shown values (dumped only).
struct listed_names {
  // Both are filled only by name: a component's reflect() can reach either set, a record's visit()
  // only `fields`. Sets are used so that the result of insert() reveals a name listed twice.
  std::set<std::string> fields, shown;
};

// Collects the top-level names a reflect() visits.
class name_collector : public platform::reflector {
 public:
  // Keeps a reference, so the `listed_names` passed in must outlive the collector. The names are
  // written straight into it as reflect() runs.
  explicit name_collector(listed_names& n) : names_(n) {}
  // Every value() overload ignores the value and its range and passes on just the name, so
  // collecting names never changes the component. The overloads exist to receive each type a field
  // can be listed with.
  void value(const char* n, bool&) override { note(n); }
  void value(const char* n, int32_t&, const platform::field_range*) override { note(n); }
  void value(const char* n, uint32_t&, const platform::field_range*) override { note(n); }
  void value(const char* n, float&, const platform::field_range*) override { note(n); }
  void value(const char* n, double&, const platform::field_range*) override { note(n); }
  void value(const char* n, std::string&) override { note(n); }
  // Pointers to game objects and labels go through the same note() as plain values, so they too
  // count as fields or shown values depending on showing() at that moment.
  void reference(const char* n, const platform::game_object*) override { note(n); }
  void label(const char* n, const std::string*) override { note(n); }
  // The nested record's own name is noted before the answer is given, so a member of record type
  // still has to match a public field of the class.
  bool enter(const char* n, kind) override {
    note(n);
    return false;  // only the top level: a record's own list is checked as a class of its own
  }
  // enter() keeps no depth or prefix, so there is nothing to undo here.
  void leave() override {}

 private:
  // Picks the set by asking showing() at the time of each call. The duplicate check works within
  // one set; a name in both sets passes here but fails in the parameterised test: if it is a
  // public member, the read-only loop reports it, and if it is not, the loop over listed fields
  // does. EXPECT rather than ASSERT lets the remaining names still be collected.
  void note(const char* n) {
    auto& to = showing() ? names_.shown : names_.fields;
    EXPECT_TRUE(to.insert(n).second) << "'" << n << "' is listed twice";
  }
  listed_names& names_;
};

// Gets the names by running the class's own list on a live instance, by one of two routes. A type
// derived from platform::component is attached to an object and asked through reflect(); any other
// type must be default-constructible and have a static visit(object, callback). The result is
// returned by value, so the temporary engine or record can go away at the end.
template <class T>
listed_names names_of() {
  listed_names n;
  // The test has to be `if constexpr`: the branch not taken is never instantiated, so a component
  // needs no visit() and a record needs no reflect().
  if constexpr (std::is_base_of_v<platform::component, T>) {
    // On an inactive object of an engine: the component has its owner and world, and is never woken.
    platform::engine world(1);
    // The holder is held by reference and belongs to the local engine, so the reflect() call has
    // to happen inside this block, while `world` is still alive.
    platform::game_object& holder = world.create_object("holder");
    // Must come before add_component below: the component has to join an object that is already
    // inactive, or its start-up code could run in a world with none of the scene it expects.
    holder.set_active(false);
    name_collector c(n);
    holder.add_component<T>().reflect(c);
  } else {
    // The braces value-initialise the record, so plain members start at zero instead of being
    // indeterminate when visit() hands out references to them.
    T t{};
    // The `auto&` parameter lets one callback accept members of every type. Records have no shown
    // values on this route, so `shown` stays empty and the read-only check has nothing to test for
    // them.
    T::visit(t, [&](const char* key, auto&) { EXPECT_TRUE(n.fields.insert(key).second) << key << " twice"; });
  }
  return n;
}

// One row of the table: the class's name as text, beside a function that knows its type. This lets
// unrelated classes sit in one vector and be handled by the same loops.
struct listed_class {
  // Comes from the macro's `#T`, so it is the exact spelling in the table, scope included, such as
  // `platform::ui_text`. The same text is the key for looking up the class's public members, so
  // the two must agree.
  std::string name;  // as the code names it
  // Only the address of names_of<T> is stored. No engine, component or record is created while the
  // table is built; that happens when the test for the class calls it.
  listed_names (*names)();
};

// Every class with a field list. A class that lists its fields joins here with one line; the
// last test below says when one is missing.
#define LISTED(T) \
  listed_class { #T, &names_of < T> }
// The single table behind both the per-class tests and the scan of the sources. It is built on the
// first call and lives until the program ends, so references to its rows stay valid.
const std::vector<listed_class>& listed_classes() {
  // Order matters for the `platform` and `game_library` rows: class_groups() joins only
  // neighbours, so a new class of either scope belongs beside the others of that scope.
  static const std::vector<listed_class> all = {
      // Widgets.
      LISTED(platform::ui_text),
      LISTED(platform::ui_image),
      LISTED(platform::ui_button),
      LISTED(platform::ui_slider),
      LISTED(platform::ui_dropdown),
      LISTED(platform::ui_joystick),
      LISTED(platform::rect_transform),
      LISTED(platform::layout_group),
      LISTED(platform::ui_canvas),
      LISTED(platform::world_space_button),
      // The engine's world components (a collider's own fields come with its shape's).
      LISTED(platform::rigidbody2d),
      LISTED(platform::circle_collider2d),
      LISTED(platform::box_collider2d),
      LISTED(platform::camera),
      LISTED(platform::camera_follow),
      LISTED(platform::sprite_renderer),
      LISTED(platform::audio_source),
      LISTED(platform::light2d),
      LISTED(platform::line_renderer),
      LISTED(platform::animator),
      LISTED(platform::nav_agent),
      // Session.
      LISTED(data_transform),
      LISTED(local_manager),
      LISTED(local_ui),
      LISTED(local_text),
      LISTED(game_options),
      // Shell.
      LISTED(ad_sdk),
      LISTED(ad_sdk_script),
      LISTED(ad_slot),
      LISTED(ad_video_option),
      LISTED(ad_shown_info),
      LISTED(ad_sdk_manager),
      LISTED(ad_sdk_toast),
      LISTED(click_other_close),
      LISTED(fangchenmi),
      LISTED(fangchenmi_service),
      LISTED(gamemainmenu),
      LISTED(game_settings_panel),
      LISTED(main_menu),
      LISTED(ordinary_button),
      LISTED(ordinary_slider),
      LISTED(textmesh_duel),
      LISTED(ui_sprite),
      // Survival run.
      LISTED(camera_flower),
      LISTED(exp_point),
      LISTED(launcher_survivor_mode),
      LISTED(ordinary_bullet_object_pool_survivor_mode),
      LISTED(survivor_arm),
      LISTED(survivor_special_arm),
      LISTED(survivor_combat_arm),
      LISTED(survivor_blast_shell),
      LISTED(survivor_enemy),
      LISTED(survivor_hud_listener),
      LISTED(survivor_mode_change_bullet),
      LISTED(survivor_hp_bar),
      LISTED(survivor_mode_enemy_object_pool),
      LISTED(survivor_mode_exp_circle),
      LISTED(survivor_mode_manager),
      LISTED(survivor_pain_num),
      LISTED(survivor_player),
      LISTED(survivor_select_character_ui),
      LISTED(survivor_summon),
      LISTED(survivor_ui_manager),
      LISTED(survivor_ui_manager::pain_num),
      LISTED(draw_reward),
      LISTED(deskill_choice_buttons),
      LISTED(boss_warning),
      // Run statistics, history and difficulty.
      LISTED(survivor_run_stats),
      LISTED(survivor_run_stats::damage_sources),
      LISTED(survivor_run_details),
      LISTED(run_history_panel),
      LISTED(difficulty_select),
      // The battle-preparation screen.
      LISTED(zhanbei_UI),
      // The defense battle's manager, its screen and the soldier panel.
      LISTED(game_manager),
      LISTED(spawn_rect),
      LISTED(defense_hud),
      LISTED(defense_hud_listener),
      // The battle as a mode: its map's rules and goal, its result panel and the report it shows.
      LISTED(battle_progress),
      LISTED(battle_result),
      LISTED(battle_report),
      LISTED(summon_solider_button),
      LISTED(summon_solider_button::pair),
      // Hero skill slots.
      LISTED(skill_button),
      LISTED(buildings_space),
      LISTED(wave_preview),
      LISTED(battle_pause),
      LISTED(enemy_info_card),
      LISTED(battle_pain_num),
      LISTED(battle_pain_nums),
      // Scene helpers of the defense battle.
      LISTED(battlefield_nav),
      LISTED(panel_slide),
      LISTED(hidden_with_picture),
      LISTED(shell_shadow),
      LISTED(falling_bomb_look),
      // Creatures of the defense battle.
      LISTED(creature),
      LISTED(enemy),
      LISTED(hero),
      LISTED(mainbase),
      LISTED(pain_model),
      LISTED(player),
      LISTED(player_summon),
      // Weapons, projectiles and effects of the defense battle.
      LISTED(arm),
      LISTED(ordinary_gun),
      LISTED(shotgun),
      LISTED(rocket),
      LISTED(flamethrower),
      LISTED(ordinary_near_arm),
      LISTED(fall_stone),
      LISTED(launcher),
      LISTED(ordinary_bullet_object_pool),
      LISTED(effect_pool),
      LISTED(bomb_collision),
      LISTED(flamethrower_flame),
      LISTED(near_attack_object),
      LISTED(ray_gun),
      LISTED(cluster_bomb),
      LISTED(directional_missile),
      LISTED(howitzer),
      LISTED(thunder_script),
      LISTED(Flash),
      LISTED(recovery_magic),
      LISTED(summon_arm),
      LISTED(thunder_chain),
      // Records.
      LISTED(game_library::arm_textasset),
      LISTED(game_library::base_class),
      LISTED(game_library::buff),
      LISTED(game_library::building_textasset),
      LISTED(game_library::defense_map_textasset),
      LISTED(game_library::hero_upgrade_textasset),
      LISTED(game_library::hero_strength_textasset),
      LISTED(game_library::enemy_textasset),
      LISTED(game_library::hero_textasset),
      LISTED(game_library::skill),
      LISTED(game_library::soldiers_deskill),
      LISTED(game_library::solider_textasset),
      LISTED(game_library::summon_textasset),
      LISTED(game_library::survivor_arm_data_textasset),
      LISTED(game_library::survivor_deskill),
      LISTED(game_library::survivor_enemy_data_textasset),
      LISTED(game_library::survivor_enemy_zengyi),
      LISTED(game_library::survivor_player_data_textasset),
      LISTED(game_library::survivor_summon_data_textasset),
      LISTED(game_library::survivor_summon_zengyi),
      LISTED(game_library::zengyi),
      LISTED(game_library::hero_strength_textasset::at_level),
  };
  return all;
}
#undef LISTED

// The classes of one scope are read together ("game_library" for the records, "platform" for the
// widgets); any other class alone.
struct class_group {
  // Serves twice: as the key that neighbouring classes are compared by, and as the source of the
  // test's name.
  std::string name;
  std::vector<listed_class> classes;
};

// Walks the table once and starts a new group whenever the key changes. The run of `platform::`
// rows becomes one group, while `hero` followed by `mainbase` gives two groups of one class each.
std::vector<class_group> class_groups() {
  std::vector<class_group> groups;
  for (const auto& c : listed_classes()) {
    const std::string scope = scope_of(c.name);
    // The condition is the whole `||` expression, not just its second half. `platform::ui_text`
    // gets the key `platform`; `survivor_ui_manager::pain_num` lies in another scope and keeps its
    // full name as key.
    const std::string key = scope == "game_library" || scope == "platform" ? scope : c.name;
    // The empty check has to come first, since back() on an empty vector is undefined. Only the
    // last group is compared: a `platform::` row placed further down would open a second group
    // called `platform`, and GoogleTest requires parameterised test names to be unique.
    if (groups.empty() || groups.back().name != key) groups.push_back({key, {}});
    groups.back().classes.push_back(c);
  }
  return groups;
}

// The parameter is a whole group, so one test may cover many classes. That is why the failure
// messages name the class themselves.
class field_list_test : public testing::TestWithParam<class_group> {};

// Each listed class lists every public field under its own name, nothing else as a field, and
// shows no public field read-only.
TEST_P(field_list_test, lists_every_public_field_of_the_class) {
  // The names are gathered first so that the whole group is looked up in one call, rather than
  // once per class.
  std::vector<std::string> names;
  for (const auto& c : GetParam().classes) names.push_back(c.name);
  auto members_of = public_members_of(names);
  for (const auto& c : GetParam().classes) {
    // Indexing by a name with no entry yields an empty set, which the check for missing public
    // fields below then reports.
    const std::set<std::string>& members = members_of[c.name];
    // Five classes have no fields: a text widget's pairing, the two HUDs' interfaces to gameplay, the
    // camera follow's interface and the firing part's interface to the gun.
    const bool fieldless = c.name == "textmesh_duel" || c.name == "survivor_hud_listener" ||
                           c.name == "defense_hud_listener" || c.name == "platform::camera_follow" ||
                           c.name == "survivor_special_arm";
    // Guards against a pass that proves nothing: with no members found, the first loop below would
    // run zero times, and a class with an empty list would look complete.
    EXPECT_FALSE(members.empty() && !fieldless) << "no public fields found in " << c.name;
    // Runs the class's list now, so a name listed twice is also reported from within this test.
    const listed_names listed = c.names();
    // From class to list. Being shown is not enough: a public field `speed` passed only to r.shown
    // fails here as missing from the fields and again in the last loop as read-only.
    for (const auto& m : members)
      EXPECT_TRUE(listed.fields.count(m)) << c.name << "::" << m << " is public but not in the field list of " << c.name
                                          << " (add r.field(\"" << m << "\", " << m << ");)";
    // From list to class: catches a name that was misspelt, left behind after a rename, or given
    // to a private or computed value.
    for (const auto& f : listed.fields)
      EXPECT_TRUE(members.count(f)) << c.name << " lists '" << f
                                    << "' as a field but has no such public member (a worked-out value goes in "
                                       "r.shown)";
    for (const auto& s : listed.shown)
      EXPECT_FALSE(members.count(s)) << c.name << " shows the public field '" << s << "' read-only; list it as a field";
  }
}

// Makes one test per group. The function passed last turns the group's name into the test's
// suffix.
INSTANTIATE_TEST_SUITE_P(classes, field_list_test, testing::ValuesIn(class_groups()),
                         [](const testing::TestParamInfo<class_group>& i) {
                           // A copy, because the parameter is const and the characters are
                           // replaced in place.
                           std::string n = i.param.name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names. Each colon is replaced separately, so
                           // `survivor_ui_manager::pain_num` becomes
                           // `survivor_ui_manager__pain_num`.
                           for (char& ch : n)
                             if (ch == ':') ch = '_';
                           return n;
                         });

// A class of the sources that has (or needs) a field list is checked above.
TEST(field_list_sources_test, every_class_with_fields_is_checked) {
  // Holds names without their scope, to match the form the scan is compared in: the row
  // `survivor_ui_manager::pain_num` is entered as `pain_num`.
  std::set<std::string> checked;
  for (const auto& c : listed_classes()) checked.insert(last_part(c.name));
  const auto sources = classes_in_sources();
  // Needs at least 41 classes. Without this floor, a scan that found nothing, say from a wrong
  // directory, would leave the loop below empty and the test would pass.
  EXPECT_GT(sources.size(), 40u) << "the scan of the sources found too little";
  // Checks one direction only, from the sources to the table. A row the scan does not find is not
  // reported here.
  for (const auto& [name, header] : sources)
    EXPECT_TRUE(checked.count(name)) << name << " (" << header.string() << ") has or needs a field list: add LISTED("
                                     << name << ") to tests/console/field_list_test.cpp";
}

}  // namespace
