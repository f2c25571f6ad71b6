#pragma once
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

// Whole-file reads and crash-safe whole-file replacement: the one way the game writes a file of its
// own (the save files, their backups, the save journal, the game's settings file).
class safe_file {
 public:
  static constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();

  // The file's bytes; throws save_error "<path>: cannot read: <reason>", or "<path>: larger than N bytes"
  // for a file over `max_size` (found out before reading it). A link is never followed.
  static std::string read(const std::filesystem::path& p, std::size_t max_size = no_limit);

  // Replaces the file with `bytes` so that a crash or a failure at any point leaves either the old
  // file or the new one, never a mix: the bytes go to a new file of a unique name in the same folder
  // ("<name>.tmp.XXXXXX", created exclusively, so a planted link or file is never written through),
  // are flushed to storage and then renamed over the old file (a link there is replaced, not followed).
  // On failure the temporary file is removed, the old file is untouched and save_error
  // "<path>: cannot write: <reason>" is thrown.
  static void replace(const std::filesystem::path& p, const std::string& bytes);

  // Where a damaged file of the game's own is kept aside: "<name>.damaged", or the first free
  // "<name>.damaged.N".
  static std::filesystem::path aside_name(const std::filesystem::path& p);

  // Whether `name` is a temporary file `replace` makes for `p` (or the fixed "<name>.tmp" older
  // versions of the game used).
  static bool is_temp_of(const std::filesystem::path& p, const std::string& name);
  // Removes the temporary files of `p` that a save cut off left behind. Only for the one process
  // that owns the folder (the data folder lock); tells what it removed in the log.
  static void remove_leftovers(const std::filesystem::path& p);
};
