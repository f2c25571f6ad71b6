/*
 * Carries out a multi-file save in three stages: write the journal, write the files, remove the
 * journal. commit runs them and calls put_back when a stage after the journal fails; recover does
 * the same undoing at start-up from the journal's text, since changes_ is gone by then. Both undo
 * from the last change to the first and keep the journal when an old record cannot be written, so
 * the next start can try again.
 */
#include "save/save_transaction.hpp"

#include <system_error>

#include "platform/json_depth.hpp"
#include "platform/log.hpp"
#include "save/safe_file.hpp"
#include "save/save_error.hpp"
#include "save/save_io.hpp"

namespace {

using json = nlohmann::ordered_json;

// The journal names only files of the save folder itself.
bool plain_name(const std::string& name) {
  // A NUL is refused because system calls end a path there, so the name checked would not be the
  // name opened.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// Each record goes in as a JSON string, not as a nested object, so recover gets back the exact
// text it compares with the file.
std::string journal_text(const json& changes) {
  json j = json::object();
  j["changes"] = changes;
  return j.dump();
}

}  // namespace

void save_transaction::commit() {
  json entries = json::array();
  for (const change& c : changes_) entries.push_back({{"file", c.filename}, {"before", c.before}, {"after", c.after}});
  // If this write throws, none of the listed files has been touched yet and there is nothing to
  // put back.
  base_save::write_text(journal_text(entries), journal_name, base_save::backup::skip);
  for (std::size_t i = 0; i < changes_.size(); ++i) {
    try {
      base_save::write_text(changes_[i].after, changes_[i].filename);
    } catch (const save_error&) {
      // Passing i covers changes 0 to i - 1: when the third write fails (i is 2), the second and
      // then the first are put back.
      if (put_back(i)) remove_journal();
      throw;
    }
  }
  const std::filesystem::path journal = base_save::file_path(journal_name);
  if (std::error_code ec = save_io::instance().remove(journal)) {
    // The journal would undo the action at the next start: take it back now, so that nothing counts.
    const save_error e(journal.string(), "cannot remove: " + ec.message());
    // By now every file holds its new record, so all are undone. Should the journal resist removal
    // again, recover skips the files that no longer hold their after text.
    if (put_back(changes_.size())) remove_journal();
    base_save::report_failure(e);
    throw e;
  }
  if (std::error_code ec = save_io::instance().flush_folder(base_save::folder()))
    platform::log::warning(base_save::folder().string() + ": cannot flush folder: " + ec.message());
}

bool save_transaction::put_back(std::size_t count) const {
  bool all = true;
  // Testing before the decrement lets the unsigned index stop at 0, and a count of 0 does nothing.
  for (std::size_t i = count; i-- > 0;) {
    try {
      // The record put back is the last good save again, its backup with it.
      base_save::write_text(changes_[i].before, changes_[i].filename);
    } catch (const save_error& e) {
      platform::log::error(std::string("cannot put the old record back: ") + e.what());
      all = false;
    }
  }
  return all;
}

void save_transaction::remove_journal() {
  const std::filesystem::path journal = base_save::file_path(journal_name);
  if (std::error_code ec = save_io::instance().remove(journal))
    platform::log::warning(journal.string() + ": cannot remove: " + ec.message());
}

void save_transaction::recover() {
  const std::filesystem::path journal = base_save::file_path(journal_name);
  safe_file::remove_leftovers(journal);
  std::vector<change> changes;
  try {
    if (!base_save::file_exists(journal_name)) return;
    const std::string text = base_save::read_text(journal_name);
    platform::json_depth::check(text);
    const json j = json::parse(text);
    // The whole list is read before any file is written, so a bad entry in the middle means
    // nothing is undone.
    for (const json& c : j.at("changes")) {
      change ch{c.at("file").get<std::string>(), c.at("before").get<std::string>(), c.at("after").get<std::string>()};
      if (!plain_name(ch.filename)) throw std::runtime_error("names a file outside the save folder");
      changes.push_back(std::move(ch));
    }
  } catch (const std::exception& e) {
    platform::log::warning(journal.string() + ": cannot undo the unfinished save, journal removed: " + e.what());
    remove_journal();
    return;
  }
  bool all = true;
  // Going backwards matters when one file was added twice, say A to B and then B to C: C matches
  // the second change and becomes B, which matches the first and becomes A.
  for (std::size_t i = changes.size(); i-- > 0;) {
    const change& c = changes[i];
    std::string current;
    try {
      current = base_save::read_text(c.filename);
    } catch (const save_error&) {
      continue;  // missing or damaged: the damaged-file care of the start-up takes it from here
    }
    if (current != c.after) continue;  // never written, or already put back
    try {
      base_save::write_text(c.before, c.filename);
      platform::log::warning(base_save::file_path(c.filename).string() + ": unfinished save undone");
    } catch (const save_error& e) {
      platform::log::error(std::string("cannot undo the unfinished save: ") + e.what());
      all = false;
    }
  }
  // Files skipped above do not hold the journal back; only a failed write keeps it for the next
  // start.
  if (all) remove_journal();
}
