#pragma once
#include <functional>
#include <vector>

#include "platform/component.hpp"

namespace platform {

// A clickable widget: its actions run in order on a click (pointer released over it, or a
// simulated click). Disabled buttons ignore both.
class ui_button : public component {
 public:
  using action = std::function<void()>;
  bool interactable = true;
  bool pressed = false;  // pointer is down on it (drawn darker)
  // The arrows and the D-pad reach it only from its own row or column, or when nothing else lies
  // that way (a quit button: never a sideways slip away); Tab still steps onto it.
  bool focus_last_resort = false;
  // What Enter, Space or the pad's A do on it while it has the focus; without one, its click.
  action on_submit;
  const char* type_name() const override { return "ui_button"; }
  void reflect(reflector& r) override;
  void add_listener(action a) { actions_.push_back(std::move(a)); }
  void remove_all_listeners() { actions_.clear(); }
  size_t listener_count() const { return actions_.size(); }
  void invoke();
  // What a pointer click does: nothing unless active and interactable.
  bool click();
  // What a key or pad press does on the focused button: on_submit, else the click.
  bool submit();

 private:
  std::vector<action> actions_;
};

}  // namespace platform
