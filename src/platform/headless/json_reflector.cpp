#include "platform/headless/json_reflector.hpp"

#include "platform/game_object.hpp"

namespace platform {

void json_reflector::object_field(const char* n, const game_object* o) {
  out[n] = o ? nlohmann::ordered_json(o->path()) : nlohmann::ordered_json(nullptr);
}

void json_reflector::json_field(const char* n, const std::string& text) {
  auto j = nlohmann::ordered_json::parse(text, nullptr, false);
  out[n] = j.is_discarded() ? nlohmann::ordered_json(text) : j;
}

}  // namespace platform
