#pragma once
#include "platform/component.hpp"
#include "platform/field_range.hpp"
#include "platform/math.hpp"

class b2Fixture;
class b2Body;
struct b2FixtureDef;

namespace platform {

class rigidbody2d;

// A shape on a body. Without a body of its own it joins the nearest parent's body at its local
// offset, scaled by its object's world scale; with no body anywhere above it gets a static one.
class collider2d : public component {
 public:
  bool is_trigger = false;
  vec2 offset{};
  float friction = 0.0f;
  float density = 1.0f;

  // What the console may set (world units; density per square unit). A shape far larger than any
  // field would touch every body of the world at once.
  static constexpr field_range offset_range{-1000, 1000};
  static constexpr field_range size_range{0, 200};
  static constexpr field_range friction_range{0, 100};
  static constexpr field_range density_range{0, 10000};

  const char* type_name() const override { return "collider2d"; }
  rigidbody2d* attached_rigidbody() const { return attached_; }
  // The object whose body carries this collider (the collider's own object when it has the body).
  game_object& body_object() const;
  b2Fixture* fixture() const { return fixture_; }
  // Re-reads the shape after a change of size or scale.
  void refresh_shape();
  // These change the live fixture too.
  void set_offset(vec2 o);
  void set_friction(float f);
  void set_density(float d);
  // After its object (or a parent) moved in the tree: a live shape whose nearest body changed is
  // rebuilt on the new one.
  void parent_changed();

 protected:
  void activated() override;
  void deactivated() override;
  void removing() override;
  // Builds the shape in body-local coordinates; returns false when it cannot (zero size).
  virtual bool fill_shape(b2FixtureDef& def, vec2 local_center, float scale) = 0;
  virtual void update_shape(b2Fixture& f, vec2 local_center, float scale) = 0;
  // Whether the shape's own sizes are finite numbers.
  virtual bool size_is_finite() const = 0;
  // The fields every collider lists, before those of its shape.
  void reflect_collider(reflector& r);
  // Rebuilds the live shape from the current sizes (after a change of offset, radius or size).
  void reshape();

 private:
  friend class physics_world;
  friend class rigidbody2d;
  friend class physics_world;
  void create_fixture();
  rigidbody2d* live_body_above() const;  // the body a fixture goes on: the nearest live one above
  void wake_overlapping();
  void destroy_fixture();
  void placement(vec2& center, float& scale) const;
  bool refuse_non_finite(vec2 center, float scale) const;
  b2Fixture* fixture_ = nullptr;
  rigidbody2d* attached_ = nullptr;
  b2Body* own_static_body_ = nullptr;
  vec2 last_center_{};
  float last_scale_ = 0;
};

class circle_collider2d : public collider2d {
 public:
  float radius = 0.5f;
  const char* type_name() const override { return "circle_collider2d"; }
  void reflect(reflector& r) override;
  void set_radius(float r);

 protected:
  bool fill_shape(b2FixtureDef& def, vec2 local_center, float scale) override;
  void update_shape(b2Fixture& f, vec2 local_center, float scale) override;
  bool size_is_finite() const override;
};

class box_collider2d : public collider2d {
 public:
  vec2 size{1, 1};
  const char* type_name() const override { return "box_collider2d"; }
  void reflect(reflector& r) override;
  void set_size(vec2 s);

 protected:
  bool fill_shape(b2FixtureDef& def, vec2 local_center, float scale) override;
  void update_shape(b2Fixture& f, vec2 local_center, float scale) override;
  bool size_is_finite() const override;
};

// What a solid contact reports to each side.
struct collision2d {
  collider2d* collider = nullptr;        // the other collider
  collider2d* other_collider = nullptr;  // this side's collider
  class game_object* object = nullptr;   // the object of the other body
  rigidbody2d* rigidbody = nullptr;      // the other body, if any
};

}  // namespace platform
