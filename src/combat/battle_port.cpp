/*
 * Keeps the pointer to the running battle and supplies the empty defaults used when there is none.
 * Callers of current() therefore always get a usable port and need no null check, while the list
 * getters hand out shared empty lists.
 */
#include "combat/battle_port.hpp"

#include <stdexcept>

#include "platform/object_template.hpp"

namespace {
battle_port* current_port = nullptr;

battle_port& empty_port() {
  // Built on first use and shared by all callers, so references into it stay valid between calls.
  static battle_port port;
  return port;
}

const battle_port::side_list& no_side() {
  static const battle_port::side_list side;
  return side;
}

const battle_port::template_list& no_templates() {
  static const battle_port::template_list list;
  return list;
}
}  // namespace

battle_port& battle_port::current() { return current_port ? *current_port : empty_port(); }

// The pointer is not owned: a battle must clear it before it is destroyed, or current() would
// return a dangling reference.
void battle_port::set_current(battle_port* port) { current_port = port; }

const platform::object_template& battle_port::template_at(const template_list& list, int32_t index, const char* what) {
  // A null entry counts as missing, just like an index outside the list.
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)])
    throw std::out_of_range(std::string("no ") + what + " template " + std::to_string(index) + " (" +
                            std::to_string(list.size()) + " templates)");
  return *list[static_cast<size_t>(index)];
}

const battle_port::side_list& battle_port::player_side() const { return no_side(); }
const battle_port::side_list& battle_port::enemy_side() const { return no_side(); }
const battle_port::template_list& battle_port::arm_templates() const { return no_templates(); }
const battle_port::template_list& battle_port::launcher_templates() const { return no_templates(); }

const std::vector<std::string>& battle_port::attack_clips() const {
  static const std::vector<std::string> clips;
  return clips;
}
