/*
 * Builds a JSON tree during a visit: slot() makes the place for the next value in the innermost
 * open container, enter() opens a nested one there and leave() closes it again.
 */
#include "platform/headless/json_reflector.hpp"

#include "platform/game_object.hpp"

namespace platform {

nlohmann::ordered_json& json_reflector::slot(const char* n) {
  nlohmann::ordered_json& at = open_.empty() ? out : *open_.back();
  if (at.is_array()) {
    at.push_back(nullptr);
    return at.back();
  }
  return at[n];
}

void json_reflector::reference(const char* n, const game_object* o) {
  slot(n) = o ? nlohmann::ordered_json(o->path()) : nlohmann::ordered_json(nullptr);
}

void json_reflector::label(const char* n, const std::string* text) {
  slot(n) = text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

bool json_reflector::enter(const char* n, kind k) {
  nlohmann::ordered_json& s = slot(n);
  s = k == kind::record ? nlohmann::ordered_json::object() : nlohmann::ordered_json::array();
  // The pointer stays valid because the parent gains no further entries until leave() pops this
  // one.
  open_.push_back(&s);
  return true;
}

}  // namespace platform
