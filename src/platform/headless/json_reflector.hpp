#pragma once
#include <nlohmann/json.hpp>

#include "platform/reflector.hpp"

namespace platform {

// Writes every visited field into a JSON object (the console's dump).
class json_reflector : public reflector {
 public:
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  void field(const char* n, float& v) override { out[n] = v; }
  void field(const char* n, double& v) override { out[n] = v; }
  void field(const char* n, int32_t& v) override { out[n] = v; }
  void field(const char* n, bool& v) override { out[n] = v; }
  void field(const char* n, std::string& v) override { out[n] = v; }
  void field(const char* n, vec2& v) override { out[n] = {v.x, v.y}; }
  void field(const char* n, vec3& v) override { out[n] = {v.x, v.y, v.z}; }
  void object_field(const char* n, const game_object* o) override;
  void json_field(const char* n, const std::string& text) override;
};

}  // namespace platform
