#pragma once
#include <string>

#include "platform/reflector.hpp"

namespace platform {

// Sets one named field from its text form (the console's set). `found` tells whether the
// behaviour has such a field; `error` explains a value that does not fit its type.
class field_setter : public reflector {
 public:
  field_setter(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
  bool found = false;
  std::string error;
  void field(const char* n, float& v) override;
  void field(const char* n, double& v) override;
  void field(const char* n, int32_t& v) override;
  void field(const char* n, bool& v) override;
  void field(const char* n, std::string& v) override;
  void field(const char* n, vec2&) override;
  void field(const char* n, vec3&) override;
  void object_field(const char* n, const game_object*) override;
  void json_field(const char* n, const std::string&) override;

 private:
  bool mine(const char* n);
  std::string name_, value_;
};

}  // namespace platform
