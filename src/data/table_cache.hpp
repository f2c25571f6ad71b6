#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace game_library {

// Parsed tables, keyed by record type and the exact table text (hash first, then full equality), so
// a lookup in a table text seen before does not parse it again. Switching language hands in another
// text and so finds other rows. Parsed rows are immutable and shared; a lookup copies what it returns.
// Past `max_entries` texts the cache starts over. Single-threaded, like the rest of the game.
class table_cache {
 public:
  static constexpr std::size_t max_entries = 64;

  // The rows of `text` as records T, parsed with `parse` (called with no arguments) on a miss.
  // A parse that throws leaves the cache unchanged.
  template <class T, class Parse>
  static std::shared_ptr<const std::vector<T>> rows(const std::string& text, Parse&& parse) {
    const std::type_index type(typeid(T));
    const std::size_t hash = std::hash<std::string>{}(text);
    if (auto hit = find(type, hash, text)) return std::static_pointer_cast<const std::vector<T>>(hit);
    auto parsed = std::make_shared<const std::vector<T>>(parse());
    insert(type, hash, text, parsed);
    return parsed;
  }

  static void clear();
  static std::size_t entry_count();

 private:
  struct entry {
    std::type_index type;
    std::size_t hash;
    std::string text;
    std::shared_ptr<const void> rows;
  };

  static std::vector<entry>& entries();
  static std::shared_ptr<const void> find(std::type_index type, std::size_t hash, const std::string& text);
  static void insert(std::type_index type, std::size_t hash, const std::string& text, std::shared_ptr<const void> rows);
};

}  // namespace game_library
