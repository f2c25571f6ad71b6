/*
 * Implements the map as linear scans over a vector, so lookups and insertions take time
 * proportional to the entry count.
 */
#include "data/ordered_int_map.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game_library {

ordered_int_map::ordered_int_map(std::initializer_list<value_type> init) {
  // A repeated key keeps its first position and takes its last value: {1,5}, {2,6}, {1,7} is
  // stored as {1,7}, {2,6}.
  for (const auto& [k, v] : init) insert_or_assign(k, v);
}

bool ordered_int_map::contains(int32_t key) const {
  return std::any_of(entries_.begin(), entries_.end(), [key](const value_type& e) { return e.first == key; });
}

int32_t ordered_int_map::at(int32_t key) const {
  for (const auto& [k, v] : entries_)
    if (k == key) return v;
  throw std::out_of_range("map has no key " + std::to_string(key));
}

void ordered_int_map::insert_or_assign(int32_t key, int32_t value) {
  for (auto& e : entries_) {
    if (e.first == key) {
      e.second = value;
      return;
    }
  }
  entries_.emplace_back(key, value);
}

}  // namespace game_library
