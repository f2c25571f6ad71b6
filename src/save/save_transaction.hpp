#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "save/base_save.hpp"

// Several save files changed as one action (a lucky draw: the prize bag and the player's coins and
// prizes): after a failure or a crash at any point either every file holds its new record or every
// file is back to its old one.
//
// Before the first file is replaced, a journal ("save.journal" in the save folder) keeps each file's
// old and new record; it is removed once every file holds its new one, and that removal is the moment
// the action counts. A failure on the way puts the old records back; a journal found at start-up
// (the game died in between) puts back every file that still holds what the cut-off action wrote.
class save_transaction {
 public:
  static constexpr const char* journal_name = "save.journal";

  // The change of one file (a plain name in the save folder) from `before` to `after`.
  template <class T>
  void add(const std::string& filename, const T& before, const T& after);

  // Writes every change, in the order they were added. On failure every file is put back (as far as
  // the storage lets) and the save_error is thrown; the caller must then grant nothing.
  void commit();

  // At start-up, before anything loads a save: undoes an action the game did not live to finish.
  // A journal that cannot be read is logged and removed.
  static void recover();

 private:
  struct change {
    std::string filename;
    std::string before;  // JSON texts of the records
    std::string after;
  };

  template <class T>
  static std::string text_of(const T& record);
  // Writes the old records of changes[0, count) back; false when one of them could not be.
  bool put_back(std::size_t count) const;
  static void remove_journal();

  std::vector<change> changes_;
};

template <class T>
std::string save_transaction::text_of(const T& record) {
  nlohmann::ordered_json j;
  nlohmann::adl_serializer<T>::to_json(j, record);
  return j.dump();
}

template <class T>
void save_transaction::add(const std::string& filename, const T& before, const T& after) {
  changes_.push_back({filename, text_of(before), text_of(after)});
}
