#pragma once
#include <cstdint>
#include <string>

#include "platform/math.hpp"

namespace platform {

class game_object;

// Visits a behaviour's public fields by name, for the automation console's dump and set.
class reflector {
 public:
  virtual ~reflector() = default;
  virtual void field(const char* name, float& v) = 0;
  virtual void field(const char* name, double& v) = 0;
  virtual void field(const char* name, int32_t& v) = 0;
  virtual void field(const char* name, bool& v) = 0;
  virtual void field(const char* name, std::string& v) = 0;
  virtual void field(const char* name, vec2& v) = 0;
  virtual void field(const char* name, vec3& v) = 0;
  // Read-only views: object references print as paths, records as nested JSON text.
  virtual void object_field(const char* name, const game_object* o) = 0;
  virtual void json_field(const char* name, const std::string& json_text) = 0;
};

}  // namespace platform
