#pragma once
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "save/date_time.hpp"

// Field-by-field JSON of the save records. Reading leaves the field at its default when the key is
// absent and throws std::runtime_error naming the key when it is present with the wrong type or an
// out-of-range value, so a damaged record is never half-read.
class record_json {
 public:
  using json = nlohmann::ordered_json;

  static void require_object(const json& j);

  static void read(const json& j, const char* key, int32_t& out);
  static void read(const json& j, const char* key, float& out);
  static void read(const json& j, const char* key, std::vector<int32_t>& out);
  static void read(const json& j, const char* key, std::map<int32_t, int32_t>& out);
  static void read(const json& j, const char* key, date_time& out);

  // Writing throws std::invalid_argument for a value reading would refuse (not finite, impossible date).
  // A float as the shortest decimal that reads back to it (5 -> 5.0, 0.3f -> 0.3).
  static json write(float v);
  // An int->int map as an object with decimal member names in ascending key order.
  static json write(const std::map<int32_t, int32_t>& m);
  static json write(const date_time& t);
};
