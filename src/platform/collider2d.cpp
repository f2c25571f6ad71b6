/*
 * Turns a collider's fields into a Box2D fixture and keeps the two in step. Activation queues the
 * collider with the physics world; create_fixture() picks the body, places the shape and attaches
 * it, and destroy_fixture() undoes that on deactivation or removal. Setters store the field first
 * and then change the live fixture if there is one, so a value set earlier is picked up when the
 * fixture is made.
 */
#include "platform/collider2d.hpp"

#include "platform/reflector.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody2d.hpp"

namespace platform {

game_object& collider2d::body_object() const { return attached_ ? attached_->owner() : owner(); }

void collider2d::placement(vec2& center, float& scale) const {
  const game_object& b = body_object();
  vec2 world_center = owner().transform_point(offset);
  vec3 bp = b.position();
  // Takes the world-space centre into the body's frame: with the body at (10, 0) turned 90
  // degrees, a centre at (10, 2) becomes (2, 0).
  center = rotate_degrees(world_center - bp.xy(), -b.rotation());
  vec3 s = owner().lossy_scale();
  // One factor serves both axes, the larger magnitude: a scale of (-2, 1) gives 2, so mirroring
  // never makes a size negative.
  scale = std::max(std::fabs(s.x), std::fabs(s.y));
}

// Box2D cannot recover from a shape of non-finite size or place: it is left as it was.
bool collider2d::refuse_non_finite(vec2 center, float scale) const {
  if (is_finite(center) && std::isfinite(scale) && size_is_finite()) return false;
  log::warning("non-finite shape for '" + owner().path() + "' ignored");
  return true;
}

// Null sends create_fixture() to a static body of the collider's own.
rigidbody2d* collider2d::live_body_above() const {
  rigidbody2d* r = owner().get_component_in_parent<rigidbody2d>();
  return r && !r->removed() && r->is_active_and_enabled() ? r : nullptr;
}

void collider2d::create_fixture() {
  if (fixture_) return;
  attached_ = live_body_above();
  b2Body* body = nullptr;
  if (attached_) {
    // The body may not exist yet, so it is brought up before body_ is read.
    attached_->bring_up_if_needed();
    body = attached_->body_;
  } else {
    // One may be left from an attempt that ended before a fixture was made; it is reused.
    if (!own_static_body_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      vec3 p = owner().position();
      if (is_finite(p)) def.position.Set(p.x, p.y);
      own_static_body_ = world().physics().world().CreateBody(&def);
    }
    body = own_static_body_;
  }
  vec2 center;
  float scale;
  placement(center, scale);
  if (refuse_non_finite(center, scale)) return;
  b2FixtureDef def;
  def.isSensor = is_trigger;
  def.friction = friction;
  def.density = density;
  // Leads from a Box2D fixture back to its collider.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  def.shape = nullptr;
  if (!fill_shape(def, center, scale)) return;
  fixture_ = body->CreateFixture(&def);
  // Kept so that refresh_shape() can tell whether the placement changed.
  last_center_ = center;
  last_scale_ = scale;
  // Box2D updates no contact between two sleeping bodies: a trigger shown or made over bodies at
  // rest would never hear them. A static body cannot wake; the ones it overlaps are woken instead.
  if (body->GetType() != b2_staticBody) {
    if (!body->IsAwake()) body->SetAwake(true);
  } else {
    wake_overlapping();
  }
}

void collider2d::parent_changed() {
  if (!fixture_) return;
  // On the same body the fixture stays, and its contacts with it.
  if (live_body_above() == attached_) return;
  // Must come before the create, which returns at once while a fixture exists.
  destroy_fixture();
  create_fixture();
}

// Wakes the sleeping bodies near the new fixture. The query compares bounding boxes, so a body
// that does not quite touch the shape may be woken too. Needs a live fixture.
void collider2d::wake_overlapping() {
  struct waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      b2Body* b = f->GetBody();
      if (b->GetType() != b2_staticBody && !b->IsAwake()) b->SetAwake(true);
      // True carries the query on to the next fixture; false would stop it at the first.
      return true;
    }
  } w;
  world().physics().world().QueryAABB(&w, fixture_->GetAABB(0));
}

// Also clears up a static body that never got its fixture. The fixture goes before the body, since
// destroying a body frees its fixtures and would leave fixture_ dangling. An attached body belongs
// to its rigidbody2d and is only let go.
void collider2d::destroy_fixture() {
  if (fixture_) {
    b2Body* body = fixture_->GetBody();
    body->DestroyFixture(fixture_);
    fixture_ = nullptr;
  }
  if (own_static_body_) {
    world().physics().world().DestroyBody(own_static_body_);
    own_static_body_ = nullptr;
  }
  attached_ = nullptr;
}

void collider2d::activated() { world().physics().pend(*this); }
void collider2d::deactivated() { destroy_fixture(); }
void collider2d::removing() { destroy_fixture(); }

void collider2d::refresh_shape() {
  if (!fixture_) return;
  // A static body has no rigidbody2d to move it, so it is put where its object now stands.
  if (own_static_body_) {
    vec3 p = owner().position();
    if (is_finite(p)) own_static_body_->SetTransform({p.x, p.y}, 0);
  }
  vec2 center;
  float scale;
  placement(center, scale);
  // Compares centre and scale only; a new radius or size passes unnoticed here and goes through
  // reshape().
  if (center == last_center_ && scale == last_scale_) return;
  if (refuse_non_finite(center, scale)) return;
  last_center_ = center;
  last_scale_ = scale;
  // Changing the shape in place keeps the live contacts: no spurious exit and enter.
  update_shape(*fixture_, center, scale);
  // Box2D derives mass from shape and density but does not recompute it when a shape is edited in
  // place.
  fixture_->GetBody()->ResetMassData();
}

bool circle_collider2d::fill_shape(b2FixtureDef& def, vec2 c, float scale) {
  // The definition keeps only a pointer, so the shape must outlive this call; CreateFixture then
  // clones it, which lets the next collider reuse this one.
  static thread_local b2CircleShape shape;
  shape.m_p.Set(c.x, c.y);
  // The floor keeps a zero radius or scale from making an empty circle; radius 0.5 at scale 2
  // gives 1.
  shape.m_radius = std::max(radius * scale, 1e-4f);
  def.shape = &shape;
  return true;
}

void circle_collider2d::update_shape(b2Fixture& f, vec2 c, float scale) {
  // The cast holds because this class's own fill_shape() made the fixture's shape.
  auto* s = static_cast<b2CircleShape*>(f.GetShape());
  s->m_p.Set(c.x, c.y);
  s->m_radius = std::max(radius * scale, 1e-4f);
}

bool circle_collider2d::size_is_finite() const { return std::isfinite(radius); }
bool box_collider2d::size_is_finite() const { return is_finite(size); }

bool box_collider2d::fill_shape(b2FixtureDef& def, vec2 c, float scale) {
  static thread_local b2PolygonShape shape;
  // SetAsBox takes half extents, hence the division: a width of 3 at scale 2 passes 3. The floor
  // keeps each side above zero.
  shape.SetAsBox(std::max(size.x * scale / 2, 1e-3f), std::max(size.y * scale / 2, 1e-3f), {c.x, c.y}, 0);
  def.shape = &shape;
  return true;
}

void box_collider2d::update_shape(b2Fixture& f, vec2 c, float scale) {
  auto* s = static_cast<b2PolygonShape*>(f.GetShape());
  s->SetAsBox(std::max(size.x * scale / 2, 1e-3f), std::max(size.y * scale / 2, 1e-3f), {c.x, c.y}, 0);
}

// Updates without comparing first, because a change of radius or size leaves centre and scale as
// they were. If the values are refused, the field keeps the new value while the live shape stays
// the old one.
void collider2d::reshape() {
  if (!fixture_) return;  // the next fixture reads the fields
  vec2 center;
  float scale;
  placement(center, scale);
  if (refuse_non_finite(center, scale)) return;
  last_center_ = center;
  last_scale_ = scale;
  update_shape(*fixture_, center, scale);
  fixture_->GetBody()->ResetMassData();
}

void collider2d::set_offset(vec2 o) {
  offset = o;
  reshape();
}

void collider2d::set_friction(float f) {
  friction = f;
  // Contacts that already exist keep the friction they were made with.
  if (fixture_) fixture_->SetFriction(f);
}

void collider2d::set_density(float d) {
  density = d;
  if (!fixture_) return;
  fixture_->SetDensity(d);
  // SetDensity alone leaves the body's mass unchanged.
  fixture_->GetBody()->ResetMassData();
}

void circle_collider2d::set_radius(float r) {
  radius = r;
  reshape();
}

void box_collider2d::set_size(vec2 s) {
  size = s;
  reshape();
}

// is_trigger is shown only: turning a live fixture between trigger and solid would report its
// current contacts as the other kind (an enter of one, an exit of the other).
void collider2d::reflect_collider(reflector& r) {
  r.shown("enabled", enabled(), [this](bool e) { set_enabled(e); });
  r.fixed("is_trigger", is_trigger);
  // These go through the setters, so an edit from the console reaches the live fixture as well as
  // the field.
  r.field_via("offset", offset, offset_range, [this](vec2 o) { set_offset(o); });
  r.field_via("friction", friction, friction_range, [this](float f) { set_friction(f); });
  r.field_via("density", density, density_range, [this](float d) { set_density(d); });
  r.shown("attached_rigidbody", static_cast<const component*>(attached_));
  r.shown("in_world", fixture_ != nullptr);  // its shape is in the physics world
}

void circle_collider2d::reflect(reflector& r) {
  reflect_collider(r);
  r.field_via("radius", radius, size_range, [this](float v) { set_radius(v); });
}

void box_collider2d::reflect(reflector& r) {
  reflect_collider(r);
  r.field_via("size", size, size_range, [this](vec2 s) { set_size(s); });
}

}  // namespace platform
