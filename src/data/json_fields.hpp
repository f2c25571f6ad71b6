#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "data/enums.hpp"
#include "data/ordered_int_map.hpp"

namespace game_library {

// Field-by-field JSON of the records. Each record lists its fields once, in declaration order, in a
// static `visit(self, f)` that calls f(key, field) per field; reading and writing both walk that list.
// Reading: an absent key (or null) leaves the field at its default; a present key of the wrong type,
// an integer out of range or an enum value that does not exist throws std::invalid_argument naming
// the field. Unknown keys are ignored. Works for nlohmann::json and nlohmann::ordered_json.
class json_fields {
 public:
  template <class J, class R>
  static void read_record(const J& j, R& r, const std::string& prefix = "") {
    if (!j.is_object()) {
      if (prefix.empty()) throw std::invalid_argument(std::string("expected an object, got ") + j.type_name());
      fail(prefix.substr(0, prefix.size() - 1), "an object", j.type_name());
    }
    R::visit(r, [&](const char* key, auto& field) {
      auto it = j.find(key);
      if (it == j.end() || it->is_null()) return;
      read_value(*it, prefix + key, field);
    });
  }

  template <class J, class R>
  static void write_record(J& j, const R& r) {
    j = J::object();
    R::visit(r, [&](const char* key, const auto& field) { j[key] = write_value<J>(field); });
  }

  // The float as the shortest decimal that reads back to it, so 0.1f is written 0.1.
  static double float_for_json(float f);

 private:
  [[noreturn]] static void fail(const std::string& path, const std::string& expected, const char* got);
  [[noreturn]] static void fail_value(const std::string& path, const std::string& what);
  static int32_t parse_map_key(const std::string& text, const std::string& path);

  template <class J>
  static int32_t as_int32(const J& v, const std::string& path) {
    if (v.is_number_unsigned()) {
      if (v.template get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        fail_value(path, "integer out of range");
      return static_cast<int32_t>(v.template get<uint64_t>());
    }
    if (v.is_number_integer()) {
      const int64_t i = v.template get<int64_t>();
      if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
        fail_value(path, "integer out of range");
      return static_cast<int32_t>(i);
    }
    if (v.is_number_float()) {
      // 100.0 is accepted as 100; 12.5 is not an integer.
      const double d = v.template get<double>();
      if (std::trunc(d) != d || d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
        fail_value(path, "expected an integer, got " + v.dump());
      return static_cast<int32_t>(d);
    }
    fail(path, "an integer", v.type_name());
  }

  template <class J, class T>
  static void read_value(const J& v, const std::string& path, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!v.is_boolean()) fail(path, "true or false", v.type_name());
      out = v.template get<bool>();
    } else if constexpr (std::is_same_v<T, int32_t>) {
      out = as_int32(v, path);
    } else if constexpr (std::is_same_v<T, float>) {
      if (!v.is_number()) fail(path, "a number", v.type_name());
      const double d = v.template get<double>();
      if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        fail_value(path, "number out of range");
      out = static_cast<float>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!v.is_string()) fail(path, "a string", v.type_name());
      out = v.template get<std::string>();
    } else if constexpr (std::is_enum_v<T>) {
      const int32_t i = as_int32(v, path);
      if (!enum_in_range<T>(i)) fail_value(path, std::to_string(i) + " is not a value of " + enum_info<T>::name);
      out = static_cast<T>(i);
    } else if constexpr (std::is_same_v<T, ordered_int_map>) {
      if (!v.is_object()) fail(path, "an object of integer keys", v.type_name());
      ordered_int_map m;
      for (auto it = v.begin(); it != v.end(); ++it) {
        const int32_t key = parse_map_key(it.key(), path);
        m.insert_or_assign(key, as_int32(it.value(), path + "." + it.key()));
      }
      out = std::move(m);
    } else if constexpr (is_vector<T>::value) {
      if (!v.is_array()) fail(path, "an array", v.type_name());
      T list;
      list.reserve(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) {
        typename T::value_type e{};
        read_value(v[i], path + "[" + std::to_string(i) + "]", e);
        list.push_back(std::move(e));
      }
      out = std::move(list);
    } else {
      read_record(v, out, path + ".");
    }
  }

  template <class J, class T>
  static J write_value(const T& f) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, std::string>) {
      return J(f);
    } else if constexpr (std::is_same_v<T, float>) {
      return J(float_for_json(f));
    } else if constexpr (std::is_enum_v<T>) {
      return J(static_cast<int32_t>(f));
    } else if constexpr (std::is_same_v<T, ordered_int_map>) {
      J o = J::object();
      for (const auto& [k, v] : f) o[std::to_string(k)] = v;
      return o;
    } else if constexpr (is_vector<T>::value) {
      J a = J::array();
      for (const auto& e : f) a.push_back(write_value<J>(e));
      return a;
    } else {
      J o;
      write_record(o, f);
      return o;
    }
  }

  template <class T>
  struct is_vector : std::false_type {};
  template <class T>
  struct is_vector<std::vector<T>> : std::true_type {};
};

}  // namespace game_library
