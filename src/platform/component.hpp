#pragma once
#include <string>

namespace platform {

class game_object;
class engine;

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
  virtual const char* type_name() const { return "component"; }

 protected:
  // Engine-side hooks for built-in components (bodies, colliders, widgets).
  virtual void activated() {}
  virtual void deactivated() {}
  virtual void removing() {}

 private:
  friend class game_object;
  friend class engine;
  game_object* owner_ = nullptr;
  bool enabled_ = true;
  bool removed_ = false;
  bool live_ = false;  // activated() has run and deactivated() has not
};

}  // namespace platform
