#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/table_error.hpp"

// Table lookups. A table is a JSON array whose element N is the record of id N; records are read
// field by field (absent keys keep their defaults). Every failure is a table_error naming the table
// and, where there is one, the row. The parsing lives in data/table_parse.hpp: each record type's own
// .cpp instantiates these for its type (RINGFALL_TABLE_LOOKUPS), so a caller needs no JSON library.
namespace game_library {

// The records of a table text; texts seen before are not parsed again.
template <class T>
std::vector<T> parse_table(const std::string& text, const std::string& table_name);

// Parses the whole text every time.
template <class T>
std::vector<T> parse_table_uncached(const std::string& text, const std::string& table_name);

// Record `index` (0-based position) of a table text.
template <class T>
T table_record(const std::string& text, int32_t index, const std::string& table_name);

// Record `index` of a table text, parsing the whole text afresh.
template <class T>
T table_record_uncached(const std::string& text, int32_t index, const std::string& table_name);

// The cached rows of a table text, checked to hold row `index`: a caller reads that row in place
// instead of copying the record (and its lists).
template <class T>
std::shared_ptr<const std::vector<T>> shared_table_rows(const std::string& text, int32_t index,
                                                        const std::string& table_name);

// Checks that `index` is a row of a table of `row_count` rows.
void check_table_row(int32_t index, std::size_t row_count, const std::string& table_name);

}  // namespace game_library
