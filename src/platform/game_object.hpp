#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/component.hpp"
#include "platform/math.hpp"

namespace platform {

class engine;

// A node of the scene tree: name, tag, layer, active flag, transform, ordered children, components.
// Owned by the engine; game code keeps object_ref handles.
class game_object {
 public:
  std::string name;
  std::string tag;
  int layer = 0;  // physics layer 0..31

  game_object(const game_object&) = delete;
  game_object& operator=(const game_object&) = delete;
  ~game_object();

  engine& world() const { return *engine_; }
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

  // Activity.
  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool a);
  bool destroy_pending() const { return destroy_pending_; }

  // Hierarchy; sibling order is the order of children().
  game_object* parent() const { return parent_; }
  void set_parent(game_object* p, bool keep_world = true);
  const std::vector<game_object*>& children() const { return children_; }
  int child_count() const { return static_cast<int>(children_.size()); }
  game_object* child(int i) const;                      // throws on a bad index
  game_object* find_child(const std::string& n) const;  // direct child by name, inactive too
  int sibling_index() const;
  void set_sibling_index(int i);
  void set_as_last_sibling();
  std::string path() const;  // "Canvas/panel/button"

  // Transform: local values, world values derived through the parents.
  vec3 local_position() const { return local_position_; }
  float local_rotation() const { return local_rotation_; }  // degrees about z
  vec3 local_scale() const { return local_scale_; }
  void set_local_position(vec3 p);
  void set_local_rotation(float deg);
  void set_local_scale(vec3 s);
  vec3 position() const;
  float rotation() const;
  vec3 lossy_scale() const;
  void set_position(vec3 world);
  void set_rotation(float world_deg);
  vec2 transform_point(vec2 local) const;  // local point to world
  vec2 inverse_transform_point(vec2 world) const;

  // Components.
  template <class T, class... A>
  T& add_component(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    attach(std::move(c), own_hooks_of<T>());
    return ref;
  }
  template <class T>
  T* get_component() const {
    for (auto& c : components_)
      if (!c->removed_ && is<T>(*c)) return static_cast<T*>(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_components() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->removed_ && is<T>(*c)) out.push_back(static_cast<T*>(c.get()));
    return out;
  }
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (auto* t = get_component<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->get_component_in_children<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  T* get_component_in_parent() const {
    for (const game_object* o = this; o; o = o->parent_)
      if (auto* t = o->get_component<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<component>>& components() const { return components_; }
  void remove_component(component& c);

 private:
  // Whether `c` is a T, remembered per class of component, so lookups skip the dynamic_cast.
  template <class T>
  static bool is(const component& c) {
    if constexpr (std::is_base_of_v<component, T>)
      return class_is(c, typeid(T), [](const component* x) { return dynamic_cast<const T*>(x) != nullptr; });
    else return dynamic_cast<const T*>(&c) != nullptr;
  }
  static bool class_is(const component& c, const std::type_info& t, bool (*cast)(const component*));
  friend class engine;
  static constexpr size_t first_room = 6;  // components and children an object has room for when made
  static constexpr size_t name_room = 31;  // letters of its name
  game_object(engine& e, uint32_t slot, uint32_t generation);
  // Makes a swept object new again under another slot: as constructed, keeping its buffers.
  void recycle(uint32_t slot, uint32_t generation);
  void attach(std::unique_ptr<component> c, own_hooks hooks);
  void refresh_activity();
  void transform_changed(bool scale_changed);
  void reattach_colliders();
  void log_non_finite(const char* what, std::initializer_list<float> value) const;
  friend class physics_world;
  void set_world_from_body(vec2 p, float rotation_deg, bool with_rotation);

  engine* engine_;
  uint32_t slot_;
  uint32_t generation_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool destroy_pending_ = false;
  bool awake_done_ = false;
  game_object* parent_ = nullptr;
  std::vector<game_object*> children_;
  vec3 local_position_{};
  float local_rotation_ = 0;
  vec3 local_scale_{1, 1, 1};
  std::vector<std::unique_ptr<component>> components_;
};

}  // namespace platform
