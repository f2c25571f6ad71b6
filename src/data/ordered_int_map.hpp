#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace game_library {

// An int -> int map that keeps its entries in the order they were written in the table, because
// screens list a hero's soldier kinds in that order. Keys are unique; writing an existing key
// replaces its value in place.
class ordered_int_map {
 public:
  using value_type = std::pair<int32_t, int32_t>;
  using const_iterator = std::vector<value_type>::const_iterator;

  ordered_int_map() = default;
  ordered_int_map(std::initializer_list<value_type> init);

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  bool contains(int32_t key) const;
  // Value of `key`; throws std::out_of_range naming the key when it is absent.
  int32_t at(int32_t key) const;
  void insert_or_assign(int32_t key, int32_t value);

  bool operator==(const ordered_int_map&) const = default;

 private:
  std::vector<value_type> entries_;
};

}  // namespace game_library
