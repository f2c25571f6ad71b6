/*
 * Keeps the nodes of the scene tree: their links, their activity and their transforms. Only local
 * transform values are stored; world values are worked out through the parents at each read, and
 * the world setters convert back to local ones. The transform setters end in transform_changed,
 * which carries the change to live bodies and colliders down the tree. Activity is settled by
 * refresh_activity, which works from a parent down to its children, because a child can be active
 * only under an active parent.
 */
#include "platform/game_object.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/rigidbody2d.hpp"

namespace platform {

// Room for the components, children and name most objects have comes with the object: a recycled
// object keeps it, so an object made again in another role (a blast's part, then a weapon) seldom
// grows.
game_object::game_object(engine& e, uint32_t slot, uint32_t generation)
    : engine_(&e), slot_(slot), generation_(generation) {
  components_.reserve(first_room);
  children_.reserve(first_room);
  name.reserve(name_room);  // a made copy's numbered name ("projectile_12345") fits
}

game_object::~game_object() = default;

// Every member is set back as the constructor leaves it; a new member must be added here too.
void game_object::recycle(uint32_t slot, uint32_t generation) {
  // A fifth bool would fit in the padding behind the four flags and leave the size at 184, so such
  // a member has to be remembered here without the compiler's help.
  static_assert(sizeof(void*) != 8 || sizeof(game_object) == 184,
                "game_object changed: set the new member back in recycle() too");
  name.clear();
  tag.clear();
  layer = 0;
  slot_ = slot;
  generation_ = generation;
  active_self_ = true;
  active_in_hierarchy_ = false;
  destroy_pending_ = false;
  awake_done_ = false;
  parent_ = nullptr;
  children_.clear();
  local_position_ = {};
  local_rotation_ = 0;
  local_scale_ = {1, 1, 1};
  components_.clear();
}

void game_object::attach(std::unique_ptr<component> c, own_hooks hooks) {
  component& ref = *c;
  // The owner is set before the engine hears of the component. The reference outlives the move
  // below, as only the pointer moves and not the component.
  ref.owner_ = this;
  components_.push_back(std::move(c));
  engine_->component_added(*this, ref, hooks);
}

void game_object::remove_component(component& c) { engine_->destroy(c); }

bool game_object::class_is(const component& c, const std::type_info& t, bool (*cast)(const component*)) {
  // A component without an owner has no engine to remember the answer, so the cast runs directly.
  return c.owner_ ? c.owner_->engine_->class_is(c, t, cast) : cast(&c);
}

void game_object::set_active(bool a) {
  if (active_self_ == a) return;
  active_self_ = a;
  refresh_activity();
}

void game_object::refresh_activity() {
  // While building_ is above zero the flag stays as it is, so this must be called again once the
  // tree is built.
  if (engine_->building_ > 0 || destroy_pending_) return;
  bool now = active_self_ && (parent_ ? parent_->active_in_hierarchy_ : true);
  if (parent_ && parent_->destroy_pending_) now = false;
  // An object marked active but not yet awake still goes on to activate_tree. One that stays
  // inactive ends the walk here, since nothing below it can be active.
  if (now == active_in_hierarchy_ && (awake_done_ || !now)) {
    // Unchanged here, but children may still need waking (first activation of a built tree).
    if (now) engine_->each_child_of(*this, [](game_object& ch) { ch.refresh_activity(); });
    return;
  }
  active_in_hierarchy_ = now;
  if (now) {
    engine_->activate_tree(*this);
    // Activation may end with the object switched off again; the nested call that did so has
    // already seen to the children.
    if (!active_in_hierarchy_) return;
  } else {
    engine_->deactivate_tree(*this);
  }
  engine_->each_child_of(*this, [](game_object& ch) { ch.refresh_activity(); });
}

void game_object::set_parent(game_object* p, bool keep_world) {
  if (p == parent_) return;
  // The walk starts at p itself, so an object cannot become its own parent either. A loop in the
  // tree would make path() and the world getters recurse without end.
  for (game_object* a = p; a; a = a->parent_)
    if (a == this) throw std::runtime_error("cannot parent '" + name + "' under its own child");
  // Read before the links change, because these values are derived through the old parent.
  vec3 wp = position();
  float wr = rotation();
  vec3 ws = lossy_scale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
  } else {
    auto& r = engine_->roots_;
    r.erase(std::find(r.begin(), r.end(), this));
  }
  parent_ = p;
  if (p) p->children_.push_back(this);
  else engine_->roots_.push_back(this);
  if (keep_world) {
    vec3 ps = p ? p->lossy_scale() : vec3{1, 1, 1};
    // World scale 6 under a parent scaled 2 gives local 3. Under a parent axis of 0 the world
    // value is stored as it is, as there is nothing to divide by.
    local_scale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    set_rotation(wr);
    set_position(wp);
  }
  // Needed without keep_world too: the local values are then the same but mean another place, and
  // perhaps another size, in the world.
  transform_changed(true);
  refresh_activity();
  reattach_colliders();
}

// A live shape keeps to the body nearest above it, wherever its object was moved.
void game_object::reattach_colliders() {
  if (!active_in_hierarchy()) return;  // a switched-off shape holds no fixture (a pooled shot moving home)
  for (auto& c : components_)
    if (c->kind_ & component::kind_collider) static_cast<collider2d*>(c.get())->parent_changed();
  engine_->each_child_of(*this, [](game_object& ch) { ch.reattach_colliders(); });
}

game_object* game_object::child(int i) const {
  if (i < 0 || i >= child_count())
    throw std::out_of_range("'" + name + "' has no child " + std::to_string(i) + " (" + std::to_string(child_count()) +
                            " children)");
  return children_[static_cast<size_t>(i)];
}

game_object* game_object::find_child(const std::string& n) const {
  // One waiting to be destroyed is passed over, so a new child of the same name is found in its
  // place.
  for (auto* c : children_)
    if (c->name == n && !c->destroy_pending_) return c;
  return nullptr;
}

int game_object::sibling_index() const {
  const auto& sib = parent_ ? parent_->children_ : engine_->roots_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void game_object::set_sibling_index(int i) {
  auto& sib = parent_ ? parent_->children_ : engine_->roots_;
  sib.erase(std::find(sib.begin(), sib.end(), this));
  // Clamped after the object is taken out: of 3 siblings 2 are left, so 2 is the last place, and 1
  // << 30 ends up there too.
  i = std::clamp(i, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + i, this);
}

void game_object::set_as_last_sibling() { set_sibling_index(1 << 30); }

std::string game_object::path() const { return parent_ ? parent_->path() + "/" + name : name; }

// ---- transform ----

// A non-finite transform would reach the bodies of the object and its children (Box2D cannot
// recover from one): the change is left out and the object named in the log.
void game_object::log_non_finite(const char* what, std::initializer_list<float> value) const {
  std::string text;
  for (float f : value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    text += (text.empty() ? "" : ", ") + std::string(buf);
  }
  log::warning("non-finite " + std::string(what) + " (" + text + ") for '" + path() + "' ignored");
}

void game_object::set_local_position(vec3 p) {
  if (!is_finite(p)) return log_non_finite("position", {p.x, p.y, p.z});
  local_position_ = p;
  transform_changed(false);
}
void game_object::set_local_rotation(float deg) {
  if (!std::isfinite(deg)) return log_non_finite("rotation", {deg});
  local_rotation_ = deg;
  transform_changed(false);
}
void game_object::set_local_scale(vec3 s) {
  if (!is_finite(s)) return log_non_finite("scale", {s.x, s.y, s.z});
  if (s == local_scale_) return;
  local_scale_ = s;
  transform_changed(true);
}

vec3 game_object::position() const {
  if (!parent_) return local_position_;
  vec2 w = parent_->transform_point(local_position_.xy());
  // z only adds up, neither scaled nor turned: a parent at 2 and a local 1 give 3.
  return {w.x, w.y, parent_->position().z + local_position_.z};
}

// A plain sum that is not wrapped: 270 under 180 reads as 450.
float game_object::rotation() const { return parent_ ? parent_->rotation() + local_rotation_ : local_rotation_; }

vec3 game_object::lossy_scale() const {
  if (!parent_) return local_scale_;
  vec3 p = parent_->lossy_scale();
  return {p.x * local_scale_.x, p.y * local_scale_.y, p.z * local_scale_.z};
}

// Scale first, then turn, then move. With scale 2, rotation 180 and position (5, 5), the point (1,
// 0) becomes (2, 0), then (-2, 0), then (3, 5).
vec2 game_object::transform_point(vec2 local) const {
  vec3 s = lossy_scale();
  vec2 scaled{local.x * s.x, local.y * s.y};
  vec3 p = position();
  return vec2{p.x, p.y} + rotate_degrees(scaled, rotation());
}

// The steps of transform_point undone in reverse order: (3, 5) in its example goes back to (1, 0).
// An axis scaled to 0 has lost its value and gives 0.
vec2 game_object::inverse_transform_point(vec2 world) const {
  vec3 p = position();
  vec2 d = rotate_degrees(world - vec2{p.x, p.y}, -rotation());
  vec3 s = lossy_scale();
  return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0};
}

void game_object::set_position(vec3 world) {
  if (!is_finite(world)) return log_non_finite("position", {world.x, world.y, world.z});
  if (!parent_) {
    local_position_ = world;
  } else {
    vec2 l = parent_->inverse_transform_point(world.xy());
    local_position_ = {l.x, l.y, world.z - parent_->position().z};
  }
  transform_changed(false);
}

void game_object::set_rotation(float world_deg) {
  if (!std::isfinite(world_deg)) return log_non_finite("rotation", {world_deg});
  local_rotation_ = parent_ ? world_deg - parent_->rotation() : world_deg;
  transform_changed(false);
}

// Bodies follow a moved transform at once (a teleport); colliders re-read a changed scale.
void game_object::transform_changed(bool scale_changed) {
  if (!active_in_hierarchy_) return;
  for (auto& c : components_) {
    if (c->removed_ || !c->live_) continue;
    if (c->kind_ & component::kind_rigidbody) {
      static_cast<rigidbody2d*>(c.get())->teleport_to_object();
    } else if (c->kind_ & component::kind_collider) {
      auto* col = static_cast<collider2d*>(c.get());
      // A collider on its body's own object is carried along by that body, so only a new scale
      // matters to it. One without a body, or whose body sits on another object, has its shape
      // placed by this transform and must be read again after a move too.
      if (scale_changed || !col->attached_rigidbody() || &col->body_object() != this) col->refresh_shape();
    }
  }
  for (auto* ch : children_) ch->transform_changed(scale_changed);
}

}  // namespace platform

namespace platform {

// The way back from physics to the tree. It leaves out transform_changed, which would teleport the
// body to the place it has just reported. z is kept, since a 2D body has none.
void game_object::set_world_from_body(vec2 p, float rotation_deg, bool with_rotation) {
  if (!parent_) {
    local_position_.x = p.x;
    local_position_.y = p.y;
    if (with_rotation) local_rotation_ = rotation_deg;
    return;
  }
  vec2 l = parent_->inverse_transform_point(p);
  local_position_.x = l.x;
  local_position_.y = l.y;
  if (with_rotation) local_rotation_ = rotation_deg - parent_->rotation();
}

}  // namespace platform
