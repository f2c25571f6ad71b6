#include "box2d_mirror.hpp"

#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody2d.hpp"
#include "survivor/survivor_player.hpp"

using namespace platform;

box2d_mirror::box2d_mirror(engine& e) : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
  physics_world& pw = e.physics();
  pw.sync();
  b2Body* player_src = nullptr;
  if (auto* p = survivor_player::instance)
    if (auto* rb = p->owner().get_component<rigidbody2d>()) player_src = rb->body();
  for (b2Body* b = pw.world().GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.fixedRotation = b->IsFixedRotation();
    def.bullet = b->IsBullet();
    def.awake = b->IsAwake();
    def.linearDamping = b->GetLinearDamping();
    def.gravityScale = b->GetGravityScale();
    b2Body* copy = world_->CreateBody(&def);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.isSensor = f->IsSensor();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      auto* c = reinterpret_cast<collider2d*>(f->GetUserData().pointer);
      int layer = c ? c->owner().layer & 15 : 0;
      fd.filter.categoryBits = static_cast<uint16_t>(1u << layer);
      fd.filter.maskBits = static_cast<uint16_t>(pw.collision_mask(layer) & 0xffffu);
      copy->CreateFixture(&fd);
    }
    auto* rb = reinterpret_cast<rigidbody2d*>(b->GetUserData().pointer);
    if (b == player_src) player_ = copy;
    else if (def.type == b2_dynamicBody && rb && rb->owner().tag == "enemy") {
      movers_.push_back(copy);
      speeds_.push_back(def.linearVelocity.Length());
    }
  }
}

// Monsters steer at the player at their own speed every step, as they do in the game; every other
// body (shots, pickups, drones) keeps the velocity it had.
void box2d_mirror::step() {
  if (player_) {
    b2Vec2 target = player_->GetPosition();
    for (size_t i = 0; i < movers_.size(); ++i) {
      b2Vec2 d = target - movers_[i]->GetPosition();
      float len = d.Length();
      if (len > 1e-5f) movers_[i]->SetLinearVelocity((speeds_[i] / len) * d);
    }
  }
  world_->Step(0.02f, 8, 3);
}
