#pragma once
#include <charconv>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "data/table_cache.hpp"
#include "data/table_error.hpp"
#include "data/table_lookup.hpp"

// The parsing behind data/table_lookup.hpp. Include it only in the .cpp of a record type (next to
// its from_json) and there write RINGFALL_TABLE_LOOKUPS(type); inside namespace game_library.
namespace game_library {

// The array of a table text; `asking` (e.g. " (looking up row 6)") follows "bad JSON" in the error.
nlohmann::ordered_json parse_table_array(const std::string& text, const std::string& table_name,
                                         const std::string& asking = {});

// A record type that lists the ranges of its fields with `static void limits(const T&, f)`, calling
// f(key, value, lowest, highest) per field, is checked after it is read. Only the values the row
// holds are checked: an absent key keeps the record's default, as everywhere in the tables.
template <class T>
concept has_field_limits = requires(const T& r) {
  T::limits(r, [](const char*, auto, double, double) {});
};

// A number as the shortest text that reads back to it (2147483647, 0.3, 1e+08).
template <class N>
std::string limit_text(N n) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  return ec == std::errc{} ? std::string(buf, end) : std::string("?");
}

// Throws std::invalid_argument naming the first field of `record` (read from `row`) outside its range.
template <class T>
void check_field_limits(const nlohmann::ordered_json& row, const T& record) {
  if constexpr (has_field_limits<T>) {
    T::limits(record, [&](const char* key, auto value, double lowest, double highest) {
      const auto it = row.find(key);
      if (it == row.end() || it->is_null()) return;
      const double v = static_cast<double>(value);
      if (v >= lowest && v <= highest) return;  // NaN is outside every range
      throw std::invalid_argument("field " + std::string(key) + ": " + limit_text(value) + " is out of range (" +
                                  limit_text(lowest) + " to " + limit_text(highest) + ")");
    });
  }
}

// The records of a table's array.
template <class T>
std::vector<T> table_rows(const nlohmann::ordered_json& doc, const std::string& table_name) {
  std::vector<T> rows;
  rows.reserve(doc.size());
  for (std::size_t i = 0; i < doc.size(); ++i) {
    T record{};
    try {
      from_json(doc[i], record);
      check_field_limits(doc[i], record);
    } catch (const std::exception& e) { throw table_error(table_name, "row " + std::to_string(i) + ": " + e.what()); }
    rows.push_back(std::move(record));
  }
  return rows;
}

template <class T>
std::vector<T> parse_table_uncached(const std::string& text, const std::string& table_name) {
  return table_rows<T>(parse_table_array(text, table_name), table_name);
}

// Parses the whole text for a lookup of row `index`: a text that is no table also names that row.
template <class T>
std::vector<T> parse_table_for_row(const std::string& text, int32_t index, const std::string& table_name) {
  return table_rows<T>(parse_table_array(text, table_name, " (looking up row " + std::to_string(index) + ")"),
                       table_name);
}

template <class T>
std::vector<T> parse_table(const std::string& text, const std::string& table_name) {
  return *table_cache::rows<T>(text, [&] { return parse_table_uncached<T>(text, table_name); });
}

template <class T>
T table_record(const std::string& text, int32_t index, const std::string& table_name) {
  const auto rows = table_cache::rows<T>(text, [&] { return parse_table_for_row<T>(text, index, table_name); });
  check_table_row(index, rows->size(), table_name);
  return (*rows)[static_cast<std::size_t>(index)];
}

template <class T>
std::shared_ptr<const std::vector<T>> shared_table_rows(const std::string& text, int32_t index,
                                                        const std::string& table_name) {
  auto rows = table_cache::rows<T>(text, [&] { return parse_table_for_row<T>(text, index, table_name); });
  check_table_row(index, rows->size(), table_name);
  return rows;
}

template <class T>
T table_record_uncached(const std::string& text, int32_t index, const std::string& table_name) {
  auto rows = parse_table_for_row<T>(text, index, table_name);
  check_table_row(index, rows.size(), table_name);
  return std::move(rows[static_cast<std::size_t>(index)]);
}

}  // namespace game_library

// The lookups of data/table_lookup.hpp for one record type, made once in the type's .cpp.
#define RINGFALL_TABLE_LOOKUPS(T)                                                          \
  template std::vector<T> parse_table<T>(const std::string&, const std::string&);          \
  template std::vector<T> parse_table_uncached<T>(const std::string&, const std::string&); \
  template T table_record<T>(const std::string&, int32_t, const std::string&);             \
  template T table_record_uncached<T>(const std::string&, int32_t, const std::string&);    \
  template std::shared_ptr<const std::vector<T>> shared_table_rows<T>(const std::string&, int32_t, const std::string&)
