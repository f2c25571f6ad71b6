#pragma once
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/reflector.hpp"

namespace platform {

// Writes every visited field into a JSON object (the console's dump): records as nested objects,
// lists as arrays, references as paths.
class json_reflector : public reflector {
 public:
  nlohmann::ordered_json out = nlohmann::ordered_json::object();

  void value(const char* n, bool& v) override { slot(n) = v; }
  void value(const char* n, int32_t& v, const field_range*) override { slot(n) = v; }
  void value(const char* n, uint32_t& v, const field_range*) override { slot(n) = v; }
  void value(const char* n, float& v, const field_range*) override { slot(n) = v; }
  void value(const char* n, double& v, const field_range*) override { slot(n) = v; }
  void value(const char* n, std::string& v) override { slot(n) = v; }
  void reference(const char* n, const game_object* o) override;
  void label(const char* n, const std::string* text) override;
  bool enter(const char* n, kind k) override;
  void leave() override { open_.pop_back(); }

 private:
  nlohmann::ordered_json& slot(const char* n);
  std::vector<nlohmann::ordered_json*> open_;
};

}  // namespace platform
