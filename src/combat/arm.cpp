/*
 * Turns a weapon table record into a firing weapon. A record is fetched by id and copied in by
 * install; the final_ methods then combine those base numbers with the wielder's shared and
 * private bonuses, without storing the result. An attack makes a projectile from the current
 * battle's templates, aims it, restarts the timer and charges any blood price. The weapon id picks
 * the table row, the projectile template and the firing sound, so the three must stay aligned.
 */
#include "combat/arm.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "combat/battle_port.hpp"
#include "combat/creature.hpp"
#include "combat/launcher.hpp"
#include "data/table_lookup.hpp"
#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "session/local_manager.hpp"

using namespace platform;
using game_library::creature_team;
using game_library::zengyi;

namespace {
// Dereferenced unchecked: the wielder's public_zengyi must be set before any final stat is asked
// for.
const zengyi& arm_shared_bonus(const creature& c) { return *c.public_zengyi; }
}  // namespace

game_library::arm_textasset arm::set_base_value(int32_t arm_id) {
  if (!local_manager::instance) throw std::runtime_error("no localization manager in the scene");
  return game_library::table_record<game_library::arm_textasset>(local_manager::instance->arms_data_textassets, arm_id,
                                                                 "arms_data");
}

void arm::install(const game_library::arm_textasset& r) {
  id = r.id;
  arm_name = r.name;
  arm_type = r.arm_type;
  small_arm_type = r.small_arm_type;
  attack = r.attack;
  attack_speed = r.attack_speed;
  speed = r.speed;
  attack_range = r.attack_range;
  through_num = r.through_num;
  during_time = r.during_time;
  crit = r.crit;
  crit_pro = r.crit_pro;
  price = r.price;
  arm_timer = 999;
}

float arm::final_attack(const creature& c) const {
  // Flat bonuses are added before the summed percentages apply: attack 10 with flat 2 and 3 and
  // shares 0.2 and 0.3 gives 15 x 1.5 = 22.5.
  const zengyi &p = arm_shared_bonus(c), &q = c.private_zengyi;
  return (attack + p.attack_value + q.attack_value) * (1 + p.attack + q.attack);
}

// Bonuses shorten the interval by at most 80 %.
float arm::final_attack_speed(const creature& c) const {
  // The cap applies to the sum of both bonuses: 0.5 and 0.6 count as 0.8, so a 1 s interval
  // becomes 0.2 s and a positive interval never reaches zero.
  const zengyi &p = arm_shared_bonus(c), &q = c.private_zengyi;
  return attack_speed * (1 - std::min(p.attack_speed + q.attack_speed, 0.8f));
}

int32_t arm::final_throughnum(const creature& c) const {
  return through_num + arm_shared_bonus(c).through_num + c.private_zengyi.through_num;
}

float arm::final_crit(const creature& c) const { return crit + arm_shared_bonus(c).crit + c.private_zengyi.crit; }

float arm::final_critpro(const creature& c) const {
  return crit_pro + arm_shared_bonus(c).crit_pro + c.private_zengyi.crit_pro;
}

float arm::final_speed(const creature& c) const {
  return speed * (1 + arm_shared_bonus(c).bullet_move_speed + c.private_zengyi.bullet_move_speed);
}

battle_port& arm::battle() { return battle_port::current(); }

game_object& arm::muzzle() const { return owner().child_count() > 0 ? *owner().child(0) : owner(); }

launcher& arm::creat_launcher(creature& c) { return creat_launcher(c, muzzle().position(), 0); }

launcher& arm::creat_launcher(creature& c, vec3 at, float rotation) {
  const object_template& t = battle_port::template_at(battle().launcher_templates(), id, "projectile");
  game_object* g = world().instantiate(t, at, rotation);
  auto* l = g->get_component<launcher>();
  if (!l) {
    // The instance already exists in the world, so it is destroyed before the throw; otherwise
    // each failed shot would leave an object behind.
    world().destroy(*g);
    throw std::runtime_error("projectile template " + t.name + " has no launcher");
  }
  l->set_owner(c);
  return *l;
}

void arm::aim(launcher& l, vec2 d, float offset, creature& c) {
  // The rotation keeps the length of d, so callers that want a unit direction normalize first, as
  // to_attack does.
  l.director = rotate_degrees(d, offset);
  l.set_owner(c);
  l.team = c.team;
  l.owner().set_rotation(signed_angle(d) + offset);
}

void arm::play_attack_clip(launcher& l) const {
  auto* audio = l.owner().get_component<audio_source>();
  // A projectile without an audio source stays silent and skips the id check below, so a missing
  // clip throws just for projectiles that could play it.
  if (!audio) return;
  const auto& clips = battle().attack_clips();
  if (id < 0 || static_cast<size_t>(id) >= clips.size())
    throw std::out_of_range("no firing sound for weapon " + std::to_string(id) + " (" + std::to_string(clips.size()) +
                            " sounds)");
  audio->clip = clips[static_cast<size_t>(id)];
  audio->play();
}

// The third hero's soldiers pay health for their attacks.
void arm::blood_price(creature& c, float share) {
  const battle_leader l = battle().leader();
  // Health is taken directly from hp with no floor here, so the payment can bring a soldier to
  // zero or below.
  if (l.select_hero == 3 && c.team == creature_team::player) c.hp -= l.blood_price * share;
}

void arm::to_attack(vec2 t, creature& this_creature) {
  // Leaving before the projectile is made keeps the timer and the wielder's health untouched.
  if (attack_range == 0) return;
  launcher& l = creat_launcher(this_creature);
  aim(l, t.normalized(), 0, this_creature);
  // Timer and payment come after the projectile, so a missing template throws before either
  // changes.
  arm_timer = 0;
  blood_price(this_creature, 1);
}

void arm::reflect(reflector& r) {
  r.field("id", id);
  r.field("arm_name", arm_name);
  r.field("arm_type", arm_type);
  r.field("small_arm_type", small_arm_type);
  r.field("arm_timer", arm_timer);
  r.field("attack", attack);
  r.field("attack_speed", attack_speed);
  r.field("speed", speed);
  r.field("attack_range", attack_range);
  r.field("through_num", through_num, {0, 1000});
  r.field("during_time", during_time);
  r.field("crit", crit);
  r.field("crit_pro", crit_pro);
  r.field("price", price);
}
