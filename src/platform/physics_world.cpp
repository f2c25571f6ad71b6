/*
 * Runs the Box2D world for the engine: it brings components into the world, steps it, copies moved
 * bodies back onto their objects and answers overlap and ray queries. New components wait in a
 * pending list until sync, which the step and the queries run first. Contacts are queued with the
 * slot and generation of both objects, and dispatch_events later hands them to behaviours,
 * dropping events with a dead side. Fixtures lead back to their collider2d, and bodies to their
 * rigidbody2d, through Box2D's user data pointer.
 */
#include "platform/physics_world.hpp"

#include <box2d/box2d.h>

#include <chrono>
#include <cmath>

#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/rigidbody2d.hpp"

namespace platform {

namespace {
collider2d* collider_of(b2Fixture* f) { return reinterpret_cast<collider2d*>(f->GetUserData().pointer); }
}  // namespace

// Records contacts during the step and filters pairs by the layer matrix.
class contact_recorder : public b2ContactListener, public b2ContactFilter {
 public:
  explicit contact_recorder(physics_world& w) : w_(w) {}
  void BeginContact(b2Contact* c) override { w_.queue_contact(c->GetFixtureA(), c->GetFixtureB(), true); }
  void EndContact(b2Contact* c) override { w_.queue_contact(c->GetFixtureA(), c->GetFixtureB(), false); }
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    collider2d* ca = collider_of(a);
    collider2d* cb = collider_of(b);
    if (!ca || !cb) return true;
    // Two colliders without a rigidbody both give null here, so the first test keeps them from
    // passing as parts of one body.
    if (ca->attached_rigidbody() && ca->attached_rigidbody() == cb->attached_rigidbody()) return false;
    return w_.layers_collide(ca->owner().layer, cb->owner().layer);
  }

 private:
  physics_world& w_;
};

physics_world::physics_world(engine& e)
    : engine_(e),
      world_(std::make_unique<b2World>(b2Vec2(0, 0))),
      listener_(std::make_unique<contact_recorder>(*this)) {
  reset_layer_collisions();
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(listener_.get());
  world_->SetAllowSleeping(true);
}

// listener_ is declared after world_ and so is destroyed before it; the world must not report
// contacts to it from then on.
physics_world::~physics_world() { world_->SetContactListener(nullptr); }

// Writes both rows so the matrix stays symmetric and the order of a and b does not matter. Layers
// 3 and 8 change bit 8 of row 3 and bit 3 of row 8. Numbers wrap at 32, so 35 acts as 3.
void physics_world::set_layer_collision(int a, int b, bool collide) {
  const auto la = static_cast<size_t>(a & 31);
  const auto lb = static_cast<size_t>(b & 31);
  if (collide) {
    matrix_[la] |= 1u << lb;
    matrix_[lb] |= 1u << la;
  } else {
    matrix_[la] &= ~(1u << lb);
    matrix_[lb] &= ~(1u << la);
  }
}

bool physics_world::layers_collide(int a, int b) const { return (matrix_[a & 31] >> (b & 31)) & 1u; }

// Slot and generation are taken now, while both owners can still be read; deliver compares them
// later to notice an object that died in between. The contact counts as a trigger when either
// fixture is a sensor.
void physics_world::queue_contact(b2Fixture* fa, b2Fixture* fb, bool begin) {
  collider2d* a = collider_of(fa);
  collider2d* b = collider_of(fb);
  if (!a || !b) return;
  events_.push_back({a, b, a->owner().slot(), a->owner().generation(), b->owner().slot(), b->owner().generation(),
                     begin, fa->IsSensor() || fb->IsSensor()});
}

void physics_world::pend(component& c) { pending_.push_back({&c, c.owner().slot(), c.owner().generation()}); }

void physics_world::sync() const {
  if (pending_.empty()) return;
  // Components pended while these are brought up wait for the next sync.
  syncing_.swap(pending_);
  // Bodies first, so colliders find them.
  for (int pass = 0; pass < 2; ++pass)
    for (auto& p : syncing_) {
      // The slot is checked before the component pointer is touched, since the pointer may outlive
      // its object. An inactive component is dropped with the batch and has to be pended again to
      // get its body or fixture.
      if (!engine_.slot_alive(p.slot, p.generation) || p.c->removed() || !p.c->is_active_and_enabled()) continue;
      if (pass == 0 && (p.c->kind_ & component::kind_rigidbody)) static_cast<rigidbody2d*>(p.c)->bring_up();
      if (pass == 1 && (p.c->kind_ & component::kind_collider)) static_cast<collider2d*>(p.c)->create_fixture();
    }
  syncing_.clear();
}

void physics_world::step(float dt) {
  sync();
  auto t0 = std::chrono::steady_clock::now();
  world_->Step(dt, 8, 3);
  auto t1 = std::chrono::steady_clock::now();
  last_step_seconds_ = std::chrono::duration<double>(t1 - t0).count();
  total_step_seconds_ += last_step_seconds_;
  // Copy moved bodies back onto their objects.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    // Static, disabled and sleeping bodies are passed over, so their objects keep the transform
    // they have.
    if (b->GetType() == b2_staticBody || !b->IsEnabled() || !b->IsAwake()) continue;
    auto* rb = reinterpret_cast<rigidbody2d*>(b->GetUserData().pointer);
    if (!rb) continue;
    b2Vec2 p = b->GetPosition();
    rb->owner().set_world_from_body({p.x, p.y}, b->GetAngle() / deg_to_rad, !rb->fixed_rotation);
  }
}

void physics_world::dispatch_events() {
  if (events_.empty()) return;
  // Swapping first means contacts queued by handlers go to events_, not into the list being
  // walked; they wait for another dispatch.
  dispatching_.swap(events_);
  for (auto& e : dispatching_) deliver(e);
  dispatching_.clear();
}

void physics_world::flush_events_of_dying() { dispatch_events(); }

namespace {
bool side_alive(engine& w, collider2d* c, uint32_t slot, uint32_t gen) {
  // The order matters: the collider may be read only once its owner is known to be alive.
  return w.slot_alive(slot, gen) && !c->removed();
}

// Calls f on the active behaviours of the collider's own object, then on those of its body object.
// When both are the same object it is visited once, so no behaviour hears an event twice.
template <class F>
void for_receivers(collider2d& mine, F&& f) {
  game_object& a = mine.owner();
  game_object& b = mine.body_object();
  auto call = [&](game_object& o) {
    for (auto& c : o.components())
      if (c->is_behaviour()) {
        auto* beh = static_cast<behaviour*>(c.get());
        if (beh->is_active_and_enabled()) f(*beh);
      }
  };
  call(a);
  if (&b != &a) call(b);
}
}  // namespace

// Tells each side about the other, a first. Handlers of the first side may destroy either object,
// so both are checked again before the roles are swapped.
void physics_world::deliver(const contact_event& e) {
  if (!side_alive(engine_, e.a, e.slot_a, e.gen_a) || !side_alive(engine_, e.b, e.slot_b, e.gen_b)) return;
  auto send = [&](collider2d& mine, collider2d& other) {
    if (e.trigger) {
      for_receivers(mine, [&](behaviour& beh) {
        if (!side_alive(engine_, &other, other.owner().slot(), other.owner().generation())) return;
        engine_.guarded(beh, e.begin ? "on_trigger_enter" : "on_trigger_exit", [&] {
          if (e.begin) beh.on_trigger_enter(other);
          else beh.on_trigger_exit(other);
        });
      });
    } else {
      collision2d info;
      info.collider = &other;
      info.other_collider = &mine;
      info.object = &other.body_object();
      info.rigidbody = other.attached_rigidbody();
      for_receivers(mine, [&](behaviour& beh) {
        engine_.guarded(beh, e.begin ? "on_collision_enter" : "on_collision_exit", [&] {
          if (e.begin) beh.on_collision_enter(info);
          else beh.on_collision_exit(info);
        });
      });
    }
  };
  send(*e.a, *e.b);
  if (side_alive(engine_, e.a, e.slot_a, e.gen_a) && side_alive(engine_, e.b, e.slot_b, e.gen_b)) send(*e.b, *e.a);
}

// ---- queries ----

namespace {
struct aabb_collect : b2QueryCallback {
  std::vector<b2Fixture*>* out;
  bool ReportFixture(b2Fixture* f) override {
    out->push_back(f);
    return true;
  }
};
// Tests one bit of the mask: 0x100 lets through layer 8 only, and a mask of 0 lets through
// nothing.
bool layer_in(collider2d* c, uint32_t mask) { return (mask >> (c->owner().layer & 31)) & 1u; }
}  // namespace

std::vector<collider2d*> physics_world::overlap_circle_all(vec2 center, float radius, uint32_t mask) const {
  std::vector<collider2d*> out;
  overlap_circle_all(center, radius, mask, out);
  return out;
}

// Works in two stages: the tree query gathers fixtures whose boxes may touch the circle's box,
// then an exact shape test decides. A circle at (3, 1) with radius 2 asks for the box from (1, -1)
// to (5, 3), whose corners lie outside the circle.
void physics_world::overlap_circle_all(vec2 center, float radius, uint32_t mask, std::vector<collider2d*>& out) const {
  sync();
  out.clear();
  // Kept between calls so that repeated queries reuse its memory; it must be cleared each time.
  static thread_local std::vector<b2Fixture*> fixtures;
  fixtures.clear();
  aabb_collect cb;
  cb.out = &fixtures;
  b2AABB box;
  box.lowerBound.Set(center.x - radius, center.y - radius);
  box.upperBound.Set(center.x + radius, center.y + radius);
  world_->QueryAABB(&cb, box);
  b2CircleShape probe;
  probe.m_radius = radius;
  probe.m_p.SetZero();
  b2Transform at;
  at.Set({center.x, center.y}, 0);
  for (b2Fixture* f : fixtures) {
    collider2d* c = collider_of(f);
    if (!c || c->removed() || !layer_in(c, mask)) continue;
    const b2Shape* shape = f->GetShape();
    const b2Transform& xf = f->GetBody()->GetTransform();
    const bool hit = shape->GetType() == b2Shape::e_circle
                         ? circles_overlap(probe, at, *static_cast<const b2CircleShape*>(shape), xf)
                         : b2TestOverlap(&probe, 0, shape, 0, at, xf);
    if (hit) out.push_back(c);
  }
}

// Box2D's test runs its distance routine on the two centres and takes the radii off the distance
// found; for two circles that comes down to these few lines.
bool physics_world::circles_overlap(const b2CircleShape& a, const b2Transform& xa, const b2CircleShape& b,
                                    const b2Transform& xb) {
  const float d = b2Distance(b2Mul(xa, a.m_p), b2Mul(xb, b.m_p));
  const float r = a.m_radius + b.m_radius;
  // Radii 0.5 and 0.25 give r = 0.75: centres 0.75 apart overlap, while centres 1 apart leave a
  // gap of 0.25, far above the tolerance, and do not. Practically coincident centres count as
  // overlapping whatever the radii.
  if (d > r && d > b2_epsilon) return d - r < 10.0f * b2_epsilon;
  return true;
}

collider2d* physics_world::overlap_point(vec2 p, uint32_t mask) const {
  static thread_local std::vector<collider2d*> hits;
  overlap_point_all(p, mask, hits);
  // With several colliders under the point, this is whichever the query reported first, not the
  // nearest or topmost.
  return hits.empty() ? nullptr : hits.front();
}

void physics_world::overlap_point_all(vec2 p, uint32_t mask, std::vector<collider2d*>& out) const {
  sync();
  out.clear();
  static thread_local std::vector<b2Fixture*> fixtures;
  fixtures.clear();
  aabb_collect cb;
  cb.out = &fixtures;
  b2AABB box;
  // The tiny box only gathers candidates around the point; TestPoint below makes the decision.
  box.lowerBound.Set(p.x - 1e-4f, p.y - 1e-4f);
  box.upperBound.Set(p.x + 1e-4f, p.y + 1e-4f);
  world_->QueryAABB(&cb, box);
  for (b2Fixture* f : fixtures) {
    collider2d* c = collider_of(f);
    if (c && !c->removed() && layer_in(c, mask) && f->TestPoint({p.x, p.y})) out.push_back(c);
  }
}

std::optional<raycast_hit> physics_world::raycast(vec2 origin, vec2 direction, float dist, uint32_t mask) const {
  sync();
  vec2 d = direction.normalized();
  // Box2D needs a ray of nonzero length, so a zero direction or a distance that is not positive
  // ends here without a hit.
  if (d.sqr_magnitude() == 0 || dist <= 0) return std::nullopt;
  struct cb_t : b2RayCastCallback {
    uint32_t mask;
    std::optional<raycast_hit> best;
    float dist;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
      collider2d* c = collider_of(f);
      // Returning -1 makes Box2D ignore this fixture and go on with the ray unshortened, so
      // filtered colliders do not block those behind them.
      if (!c || c->removed() || !layer_in(c, mask)) return -1;
      // Each accepted hit shortens the ray, so a later one is no farther and can replace best
      // without a comparison. The fraction is relative to the full ray: 0.25 of a distance of 8
      // gives 2.
      best = raycast_hit{c, {p.x, p.y}, {n.x, n.y}, fraction * dist};
      return fraction;  // clip: keep looking for a closer one
    }
  } cb;
  cb.mask = mask;
  cb.dist = dist;
  vec2 end = origin + d * dist;
  world_->RayCast(&cb, {origin.x, origin.y}, {end.x, end.y});
  return cb.best;
}

}  // namespace platform
