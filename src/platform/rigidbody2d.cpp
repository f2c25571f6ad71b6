/*
 * Ties a game object to a Box2D body. The fields and pending_velocity_ hold the wanted state while
 * there is no body; ensure_body makes a disabled one from them, and bring_up refreshes, places and
 * enables it. Deactivation only disables the body, so a later bring_up reuses it, while removing
 * destroys it. The setters store the value first and pass it on when a body exists, so they work
 * at either stage.
 */
#include "platform/rigidbody2d.hpp"

#include "platform/reflector.hpp"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/physics_world.hpp"

namespace platform {
namespace {
b2BodyType to_b2(body_type t) {
  switch (t) {
    case body_type::static_body: return b2_staticBody;
    case body_type::kinematic: return b2_kinematicBody;
    default: return b2_dynamicBody;
  }
}
}  // namespace

void rigidbody2d::ensure_body() {
  if (body_) return;
  b2BodyDef def;
  def.type = to_b2(type);
  vec3 p = owner().position();
  const float a = owner().rotation() * deg_to_rad;
  if (is_finite(p) && std::isfinite(a)) {  // else bring_up says so and the body waits at the origin
    def.position.Set(p.x, p.y);
    def.angle = a;
  }
  def.fixedRotation = fixed_rotation;
  // Box2D asserts that a new body's damping is finite, so a bad value becomes 0 here.
  def.linearDamping = std::isfinite(linear_damping) ? linear_damping : 0.0f;
  def.bullet = bullet;
  def.gravityScale = 0;
  // The body stays out of the simulation until bring_up has placed it.
  def.enabled = false;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world().physics().world().CreateBody(&def);
}

void rigidbody2d::activated() { world().physics().pend(*this); }

void rigidbody2d::bring_up() {
  ensure_body();
  // A body kept from an earlier activation skips ensure_body's setup, so fields changed since then
  // are applied again here.
  set_body_type(type);
  body_->SetFixedRotation(fixed_rotation);
  if (std::isfinite(linear_damping)) body_->SetLinearDamping(linear_damping);
  else log::warning("non-finite linear_damping for '" + owner().path() + "' ignored");
  // Moved before it is enabled, so its fixtures enter collision detection at the new place and not
  // at the old one.
  teleport_to_object();
  body_->SetEnabled(true);
  body_->SetLinearVelocity({pending_velocity_.x, pending_velocity_.y});
  body_->SetAwake(true);
}

void rigidbody2d::deactivated() {
  if (!body_) return;
  // bring_up restores this value. A body launched at (5, 0) and damped to (2, 0) resumes at (2,
  // 0), not at its launch speed.
  pending_velocity_ = velocity();
  body_->SetEnabled(false);
}

void rigidbody2d::removing() {
  if (!body_) return;
  // DestroyBody frees the fixtures too, so the colliders must let go of their pointers first.
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    auto* c = reinterpret_cast<collider2d*>(f->GetUserData().pointer);
    if (c) c->fixture_ = nullptr, c->attached_ = nullptr;
  }
  world().physics().world().DestroyBody(body_);
  body_ = nullptr;
}

vec2 rigidbody2d::velocity() const {
  if (!body_) return pending_velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void rigidbody2d::set_velocity(vec2 v) {
  if (!is_finite(v)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(v.x), static_cast<double>(v.y));
    log::warning("non-finite velocity " + std::string(buf) + " for '" + owner().path() + "' ignored");
    return;
  }
  pending_velocity_ = v;
  if (body_) {
    body_->SetLinearVelocity({v.x, v.y});
    // Setting zero does not wake the body, so one told to stand still every frame can stay asleep.
    if (v.x != 0 || v.y != 0) body_->SetAwake(true);
  }
}

vec2 rigidbody2d::position() const {
  if (!body_) return owner().position().xy();
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

void rigidbody2d::set_body_type(body_type t) {
  type = t;
  if (body_) body_->SetType(to_b2(t));
}

void rigidbody2d::teleport_to_object() {
  if (!body_) return;
  vec3 p = owner().position();
  b2Vec2 cur = body_->GetPosition();
  float a = owner().rotation() * deg_to_rad;
  if (!is_finite(p) || !std::isfinite(a)) {
    // Finite local values can still overflow on the way through the parents.
    log::warning("non-finite world position of '" + owner().path() + "': its body stays where it is");
    return;
  }
  // An exact match skips the move and the fixture update it brings. With fixed rotation the
  // object's angle is ignored and the body keeps its own.
  if (cur.x == p.x && cur.y == p.y && (fixed_rotation || body_->GetAngle() == a)) return;
  body_->SetTransform({p.x, p.y}, fixed_rotation ? body_->GetAngle() : a);
}

void rigidbody2d::set_fixed_rotation(bool f) {
  fixed_rotation = f;
  if (body_) body_->SetFixedRotation(f);
}

void rigidbody2d::set_linear_damping(float d) {
  if (!std::isfinite(d)) {
    log::warning("non-finite linear_damping for '" + owner().path() + "' ignored");
    return;
  }
  linear_damping = d;
  if (body_) body_->SetLinearDamping(d);
}

void rigidbody2d::set_bullet(bool b) {
  bullet = b;
  if (body_) body_->SetBullet(b);
}

// Each field goes through its setter, so the live body follows; the velocity is the body's own.
void rigidbody2d::reflect(reflector& r) {
  r.shown("enabled", enabled(), [this](bool e) { set_enabled(e); });
  r.field_via("type", type, [this](body_type t) { set_body_type(t); });
  r.field_via("fixed_rotation", fixed_rotation, [this](bool f) { set_fixed_rotation(f); });
  // Box2D takes no negative damping or mass; a body far faster than any shot only tunnels.
  r.field_via("linear_damping", linear_damping, {0, 1000}, [this](float d) { set_linear_damping(d); });
  r.field("mass", mass, {0, 1e6});
  r.field_via("bullet", bullet, [this](bool b) { set_bullet(b); });
  // The range holds for x and y separately. The setter runs only if the visitor changed the copy,
  // so merely showing the velocity neither sets it nor wakes the body.
  r.shown("velocity", velocity(), {-1e4, 1e4}, [this](vec2 v) { set_velocity(v); });
  r.shown("body_position", position());
  r.shown("awake", body_ && body_->IsEnabled() && body_->IsAwake());
}

}  // namespace platform
