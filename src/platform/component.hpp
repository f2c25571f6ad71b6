#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class game_object;
class engine;
class reflector;

// Anything attached to a game object. The object owns its components; they die with it.
class component {
 public:
  virtual ~component() = default;
  game_object& owner() const { return *owner_; }
  engine& world() const;
  bool enabled() const { return enabled_; }
  void set_enabled(bool e);
  // True while the component is enabled and its object is active in the hierarchy.
  bool is_active_and_enabled() const;
  bool removed() const { return removed_; }
  // A game script (known once the component is on an object).
  bool is_behaviour() const { return kind_ & kind_behaviour; }
  virtual const char* type_name() const { return "component"; }
  // Lists the public fields for the console (dump, set) and the field check; see reflector.hpp.
  virtual void reflect(reflector&) {}

  // Components live in memory the active engine recycles (see recycler.hpp).
  static void* operator new(std::size_t n);
  static void operator delete(void* p) noexcept;

 protected:
  // Engine-side hooks for built-in components (bodies, colliders, widgets).
  virtual void activated() {}
  virtual void deactivated() {}
  virtual void removing() {}

 private:
  friend class game_object;
  friend class engine;
  friend class physics_world;
  // What the engine's own loops look for, found once when the component is attached.
  enum kind_bits : uint8_t { kind_behaviour = 1, kind_rigidbody = 2, kind_collider = 4 };
  game_object* owner_ = nullptr;
  uint32_t class_index_ = 0;  // the engine's record of this component's class
  uint8_t kind_ = 0;
  bool enabled_ = true;
  bool removed_ = false;
  bool live_ = false;  // activated() has run and deactivated() has not
};

}  // namespace platform
