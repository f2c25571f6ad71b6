/*
 * Copies a scene's bodies into a second Box2D world and steps that world by itself. The
 * constructor pairs each copy with its owner's key in `bodies_`, and the values kept there are the
 * baseline for the first `record`. Each `record` compares the live scene with them and appends one
 * list of changes; each `replay` applies the oldest list not yet used, ahead of the `step` it
 * belongs to. Changes point into `bodies_`, which works because a `std::map` keeps its nodes in
 * place while it grows and no entry is erased.
 */
#include "box2d_mirror.hpp"

#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody2d.hpp"
#include "survivor/survivor_player.hpp"

using namespace platform;

namespace {
// The first fixture with a collider decides. Null makes `key_of` fail, so such a body is copied
// once and never tracked.
game_object* owner_of(b2Body* b) {
  if (auto* rb = reinterpret_cast<rigidbody2d*>(b->GetUserData().pointer)) return &rb->owner();
  // A collider without a rigidbody has a static body of its own.
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
    if (auto* c = reinterpret_cast<collider2d*>(f->GetUserData().pointer)) return &c->owner();
  return nullptr;
}

// Asked once per body, when its copy is made; the answer then stays in `mirrored::monster`.
bool is_monster(b2Body* b) {
  auto* rb = reinterpret_cast<rigidbody2d*>(b->GetUserData().pointer);
  return b->GetType() == b2_dynamicBody && rb && rb->owner().tag == "enemy";
}
}  // namespace

box2d_mirror::box2d_mirror(engine& e) : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
  physics_world& pw = e.physics();
  pw.sync();
  b2Body* player_src = nullptr;
  if (auto* p = survivor_player::instance)
    if (auto* rb = p->owner().get_component<rigidbody2d>()) player_src = rb->body();
  for (b2Body* b = pw.world().GetBodyList(); b; b = b->GetNext()) {
    b2Body* c = copy(e, b, b->IsEnabled());
    // Stays null without a player or its rigidbody; `record` and `step` both branch on that.
    if (b == player_src) player_ = c;
    key k;
    if (!key_of(b, k)) continue;  // never changes
    mirrored& m = bodies_[k];
    m.body = c;
    m.enabled = b->IsEnabled();
    m.seen = true;
    m.monster = is_monster(b);
    // A monster is steered at this speed until it next enters play: velocity (3, 4) gives 5.
    m.speed = b->GetLinearVelocity().Length();
    m.fixtures = fixture_count(b);
    m.position = b->GetPosition();
    m.velocity = b->GetLinearVelocity();
  }
  refresh_movers();
}

bool box2d_mirror::key_of(b2Body* b, key& k) {
  game_object* o = owner_of(b);
  if (!o) return false;
  k = {o->slot(), o->generation()};
  return true;
}

int box2d_mirror::fixture_count(b2Body* b) {
  int n = 0;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

// `def.shape` stays unset, since a pointer into `fc` would dangle once it is copied;
// `set_fixtures` fills it in. Whatever is not a circle is cast to a polygon, so the scene may hold
// only these two shapes.
std::vector<box2d_mirror::fixture_copy> box2d_mirror::copy_fixtures(engine& e, b2Body* from) const {
  const physics_world& pw = e.physics();
  std::vector<fixture_copy> out;
  for (b2Fixture* f = from->GetFixtureList(); f; f = f->GetNext()) {
    fixture_copy fc;
    fc.circle = f->GetType() == b2Shape::e_circle;
    if (fc.circle) fc.c = *static_cast<b2CircleShape*>(f->GetShape());
    else fc.p = *static_cast<b2PolygonShape*>(f->GetShape());
    fc.def.isSensor = f->IsSensor();
    fc.def.density = f->GetDensity();
    fc.def.friction = f->GetFriction();
    auto* col = reinterpret_cast<collider2d*>(f->GetUserData().pointer);
    // Box2D has 16 category bits, so the layer is kept within 0 to 15: layer 8 gives category
    // 0x0100.
    const int layer = col ? col->owner().layer & 15 : 0;
    fc.def.filter.categoryBits = static_cast<uint16_t>(1u << layer);
    fc.def.filter.maskBits = static_cast<uint16_t>(pw.collision_mask(layer) & 0xffffu);
    out.push_back(fc);
  }
  return out;
}

void box2d_mirror::set_fixtures(b2Body* to, const std::vector<fixture_copy>& fixtures) {
  while (b2Fixture* f = to->GetFixtureList()) to->DestroyFixture(f);
  for (const fixture_copy& fc : fixtures) {
    b2FixtureDef def = fc.def;
    // `CreateFixture` clones the shape, so this pointer need only last for the call.
    def.shape = fc.circle ? static_cast<const b2Shape*>(&fc.c) : static_cast<const b2Shape*>(&fc.p);
    to->CreateFixture(&def);
  }
}

b2Body* box2d_mirror::copy(engine& e, b2Body* b, bool enabled) {
  b2BodyDef def;
  def.type = b->GetType();
  def.position = b->GetPosition();
  def.angle = b->GetAngle();
  def.linearVelocity = b->GetLinearVelocity();
  def.fixedRotation = b->IsFixedRotation();
  def.bullet = b->IsBullet();
  def.awake = b->IsAwake();
  def.enabled = enabled;
  def.linearDamping = b->GetLinearDamping();
  def.gravityScale = b->GetGravityScale();
  b2Body* c = world_->CreateBody(&def);
  set_fixtures(c, copy_fixtures(e, b));
  return c;
}

void box2d_mirror::record(engine& e) {
  std::vector<change> frame;
  for (auto& [k, m] : bodies_) m.seen = false;
  for (b2Body* b = e.physics().world().GetBodyList(); b; b = b->GetNext()) {
    key k;
    if (!key_of(b, k)) continue;
    auto [it, fresh] = bodies_.try_emplace(k);
    mirrored& m = it->second;
    // `m.enabled` starts false, so a fresh body that is in play also gets an `enters` change
    // below, in this same frame.
    if (fresh) {
      // A body the scene made during the frame: its copy waits out of play for its turn.
      m.body = copy(e, b, false);
      m.monster = is_monster(b);
      m.fixtures = fixture_count(b);
    }
    m.seen = true;
    // Pushed ahead of the body's other change, so a body that enters with new shapes has them
    // before it is enabled.
    if (const int n = fixture_count(b); n != m.fixtures) {
      m.fixtures = n;
      change c;
      c.target = &m;
      c.kind = change_kind::reshaped;
      c.fixtures = copy_fixtures(e, b);
      frame.push_back(std::move(c));
    }
    const bool enabled = b->IsEnabled();
    // The baseline moves on every frame, changed or not, so jumps are measured frame to frame: 0
    // to 3 to 6 is no jump, 0 to 6 at once is.
    const b2Vec2 last = m.position, last_velocity = m.velocity;
    m.position = b->GetPosition();
    m.velocity = b->GetLinearVelocity();
    change_kind kind;
    // At most one of these kinds per body and frame, the first that fits. Monsters count as
    // steered only without a player, as `step` would overwrite their velocity otherwise.
    if (enabled != m.enabled) kind = enabled ? change_kind::enters : change_kind::leaves;
    else if (enabled && (m.position - last).Length() > jump_distance) kind = change_kind::jumps;
    else if (enabled && (!m.monster || !player_) && b->GetType() == b2_dynamicBody &&
             (m.velocity - last_velocity).Length() > 1e-4f)
      kind = change_kind::steered;
    else continue;
    m.enabled = enabled;
    change c;
    c.target = &m;
    c.kind = kind;
    c.position = b->GetPosition();
    c.angle = b->GetAngle();
    c.velocity = b->GetLinearVelocity();
    frame.push_back(std::move(c));
  }
  for (auto& [k, m] : bodies_)
    if (!m.seen && m.enabled) {
      // Also keeps the departure from being recorded again next frame.
      m.enabled = false;  // destroyed in the scene
      change c;
      // The kind is left at its default, `leaves`.
      c.target = &m;
      frame.push_back(std::move(c));
    }
  // An empty list is kept too, so that one `replay` stands for one recorded frame.
  frames_.push_back(std::move(frame));
}

void box2d_mirror::replay() {
  // Past the last recorded frame nothing changes and the copy runs on as it is.
  if (next_frame_ >= frames_.size()) return;
  bool movers_changed = false;
  for (const change& c : frames_[next_frame_++]) {
    b2Body* b = c.target->body;
    switch (c.kind) {
      case change_kind::enters:
        b->SetTransform(c.position, c.angle);  // out of play: no proxy moves
        b->SetLinearVelocity(c.velocity);
        b->SetEnabled(true);
        b->SetAwake(true);
        // `movers_` holds a copy of the speed, so the new value reaches `step` only through the
        // refresh below.
        if (c.target->monster) c.target->speed = c.velocity.Length();
        break;
      case change_kind::leaves: b->SetEnabled(false); break;
      case change_kind::jumps: b->SetTransform(c.position, c.angle); break;
      case change_kind::reshaped:  // the engine wakes a body whose shapes change, so it hears them
        set_fixtures(b, c.fixtures);
        if (b->GetType() != b2_staticBody) b->SetAwake(true);
        break;
      case change_kind::steered: b->SetLinearVelocity(c.velocity); break;
    }
    movers_changed = movers_changed || c.target->monster;
  }
  if (movers_changed) refresh_movers();
}

void box2d_mirror::refresh_movers() {
  movers_.clear();
  for (auto& [k, m] : bodies_)
    if (m.monster && m.body->IsEnabled()) movers_.push_back({m.body, m.speed});
}

// Monsters steer at the player at their own speed every step, as they do in the game; every other
// body (shots, pickups, drones) keeps the velocity it had. Without a survival player (the defense
// battle, where the crowd steers every creature) nothing steers here: the replayed velocities do.
void box2d_mirror::step() {
  if (player_) {
    const b2Vec2 target = player_->GetPosition();
    for (auto [body, speed] : movers_) {
      b2Vec2 d = target - body->GetPosition();
      const float len = d.Length();
      // Avoids dividing by zero when a monster stands on the player; it then keeps its velocity.
      // Otherwise `d` is scaled to the monster's speed: d = (3, 4) at speed 2.5 gives (1.5, 2).
      if (len > 1e-5f) body->SetLinearVelocity((speed / len) * d);
    }
  }
  world_->Step(0.02f, 8, 3);
}
