/*
 * Keeps the parsed tables in one list, which rows<T> in the header searches through find and
 * extends through insert after a miss.
 */
#include "data/table_cache.hpp"

namespace game_library {

std::vector<table_cache::entry>& table_cache::entries() {
  static std::vector<entry> all;
  return all;
}

std::shared_ptr<const void> table_cache::find(std::type_index type, std::size_t hash, const std::string& text) {
  for (const entry& e : entries())
    if (e.hash == hash && e.type == type && e.text == text) return e.rows;
  return nullptr;
}

void table_cache::insert(std::type_index type, std::size_t hash, const std::string& text,
                         std::shared_ptr<const void> rows) {
  auto& all = entries();
  // With 64 texts held, a 65th empties the list and becomes its sole entry; rows handed out
  // earlier live on through their shared pointers.
  if (all.size() >= max_entries) all.clear();
  all.push_back(entry{type, hash, text, std::move(rows)});
}

void table_cache::clear() { entries().clear(); }

std::size_t table_cache::entry_count() { return entries().size(); }

}  // namespace game_library
