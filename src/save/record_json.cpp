/*
 * Moves single fields between C++ values and JSON, checking type and range on the way in. A read
 * looks up its key, returns early when it is missing, and assigns the output only after the whole
 * value has passed. Integers go through as_int32 and the member names of a map through parse_key,
 * and a value that read refuses ends in wrong, which names the key.
 */
#include "save/record_json.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using json = record_json::json;

[[noreturn]] void wrong(const std::string& key, const std::string& what) {
  throw std::runtime_error("key \"" + key + "\": " + what);
}

int32_t as_int32(const json& v, const std::string& key) {
  // A number written as 5.0 is stored as a float and is refused here, even though its value is
  // whole.
  if (!v.is_number_integer()) wrong(key, std::string("expected an integer, got ") + v.type_name());
  // Large unsigned values need their own test: 18446744073709551615 fetched as int64_t would
  // become -1 and pass the range check below.
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) wrong(key, "integer out of range");
    return static_cast<int32_t>(u);
  }
  const auto i = v.get<int64_t>();
  if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
    wrong(key, "integer out of range");
  return static_cast<int32_t>(i);
}

int32_t parse_key(const std::string& text, const std::string& key) {
  int32_t v = 0;
  const char* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, v);
  // Comparing with to_string accepts one spelling per number: "007" parses to 7 but is refused, as
  // is "-0". Two different names can therefore not land on the same map key.
  if (text.empty() || ec != std::errc{} || p != end || std::to_string(v) != text)
    wrong(key, "member name \"" + text + "\" is not an integer");
  return v;
}

}  // namespace

// Call this before the reads: find on a value that is not an object returns end(), so the fields
// would silently keep their defaults.
void record_json::require_object(const json& j) {
  if (!j.is_object()) throw std::runtime_error(std::string("expected an object, got ") + j.type_name());
}

void record_json::read(const json& j, const char* key, int32_t& out) {
  if (auto it = j.find(key); it != j.end()) out = as_int32(*it, key);
}

void record_json::read(const json& j, const char* key, float& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_number()) wrong(key, std::string("expected a number, got ") + it->type_name());
  const double d = it->get<double>();
  // Checked as a double, since converting a value beyond the float range, such as 1e39, is
  // undefined behaviour.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) wrong(key, "number out of range");
  out = static_cast<float>(d);
}

void record_json::read(const json& j, const char* key, std::vector<int32_t>& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_array()) wrong(key, std::string("expected an array, got ") + it->type_name());
  std::vector<int32_t> list;
  list.reserve(it->size());
  // Fills a local list, so a bad element throws while the caller's vector is still unchanged.
  for (const json& v : *it) list.push_back(as_int32(v, key));
  out = std::move(list);
}

void record_json::read(const json& j, const char* key, std::map<int32_t, int32_t>& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_object()) wrong(key, std::string("expected an object, got ") + it->type_name());
  std::map<int32_t, int32_t> map;
  for (const auto& [name, v] : it->items()) map[parse_key(name, key)] = as_int32(v, key);
  out = std::move(map);
}

void record_json::read(const json& j, const char* key, date_time& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if (!it->is_string()) wrong(key, std::string("expected a date-time text, got ") + it->type_name());
  const std::string& text = it->get_ref<const std::string&>();
  const auto t = date_time::parse_iso(text);
  if (!t) {
    std::string what = "text is not an ISO 8601 date-time: ";
    what += text;
    wrong(key, what);
  }
  out = *t;
}

json record_json::write(float v) {
  // The reader refuses these, so writing one would turn a good save into an unreadable one.
  if (!std::isfinite(v)) throw std::invalid_argument("cannot save a number that is not finite");
  char buf[64];
  // Goes through text because widening 0.3f directly gives 0.30000001192092896. to_chars yields
  // "0.3", and parsing that gives the double that prints as 0.3.
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  double d = v;
  std::from_chars(buf, res.ptr, d);
  return d;
}

json record_json::write(const std::map<int32_t, int32_t>& m) {
  json o = json::object();
  // The ordered JSON object keeps insertion order, so the map's numeric order survives: 2 comes
  // before 10, which sorting the names as text would reverse.
  for (const auto& [k, v] : m) o[std::to_string(k)] = v;
  return o;
}

json record_json::write(const date_time& t) {
  if (!t.valid()) throw std::invalid_argument("cannot save an impossible date-time " + t.to_iso());
  return t.to_iso();
}
