#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math.hpp"

class b2World;
class b2Body;
class b2Fixture;
class b2CircleShape;
struct b2Transform;

namespace platform {

class collider2d;
class engine;

struct raycast_hit {
  collider2d* collider = nullptr;
  vec2 point{};
  vec2 normal{};
  float distance = 0;
};

// Box2D world with gravity 0, layers and a layer-collision matrix. Contacts are recorded during the
// step and dispatched after it; nothing changes the world inside a Box2D callback.
class physics_world {
 public:
  explicit physics_world(engine& e);
  ~physics_world();

  b2World& world() { return *world_; }
  void set_layer_collision(int a, int b, bool collide);
  // Every layer collides with every other again; each scene load starts from here.
  void reset_layer_collisions() { matrix_.fill(0xffffffffu); }
  bool layers_collide(int a, int b) const;
  uint32_t collision_mask(int layer) const { return matrix_[layer & 31]; }

  void step(float dt);
  // Bodies and fixtures of freshly activated components are made here, so the fields a script
  // sets right after adding a component still count. Steps and queries call it first.
  void sync() const;
  void pend(class component& c);
  void dispatch_events();
  double last_step_seconds() const { return last_step_seconds_; }
  double total_step_seconds() const { return total_step_seconds_; }

  // Queries; masks are bit sets of layers (1 << layer). Results are in no particular order.
  std::vector<collider2d*> overlap_circle_all(vec2 center, float radius, uint32_t mask) const;
  void overlap_circle_all(vec2 center, float radius, uint32_t mask, std::vector<collider2d*>& out) const;
  // Whether two circles overlap, by the same sums Box2D's general overlap test makes for two
  // circles (the same answer to the last bit), without its set-up.
  static bool circles_overlap(const b2CircleShape& a, const b2Transform& xa, const b2CircleShape& b,
                              const b2Transform& xb);
  collider2d* overlap_point(vec2 p, uint32_t mask) const;
  // Every collider of the mask whose shape holds the point.
  void overlap_point_all(vec2 p, uint32_t mask, std::vector<collider2d*>& out) const;
  std::optional<raycast_hit> raycast(vec2 origin, vec2 direction, float distance, uint32_t mask) const;

  // Contact bookkeeping used by colliders and the listener.
  struct contact_event {
    collider2d* a;
    collider2d* b;
    uint32_t slot_a, gen_a, slot_b, gen_b;
    bool begin;
    bool trigger;
  };
  void queue(contact_event e) { events_.push_back(e); }
  void queue_contact(b2Fixture* a, b2Fixture* b, bool begin);
  void flush_events_of_dying();  // deliver queued events before memory goes away
  size_t pending_events() const { return events_.size(); }

 private:
  void deliver(const contact_event& e);
  engine& engine_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<class contact_recorder> listener_;
  std::array<uint32_t, 32> matrix_;
  std::vector<contact_event> events_;
  std::vector<contact_event> dispatching_;
  struct pending_component {
    component* c;
    uint32_t slot, generation;
  };
  mutable std::vector<pending_component> pending_;
  mutable std::vector<pending_component> syncing_;  // the batch sync() is bringing up
  double last_step_seconds_ = 0;
  double total_step_seconds_ = 0;
};

}  // namespace platform
