#pragma once
#include <filesystem>
#include <string>

// Whole-file reads and crash-safe whole-file replacement for the save files.
class safe_file {
 public:
  // The file's bytes; throws save_error "<path>: cannot read: <reason>".
  static std::string read(const std::filesystem::path& p);

  // Replaces the file with `bytes` so that a crash or a failure at any point leaves either the old
  // file or the new one, never a mix: the bytes go to "<name>.tmp" in the same folder, are flushed
  // to storage and then renamed over the old file. On failure the temporary file is removed, the
  // old file is untouched and save_error "<path>: cannot write: <reason>" is thrown.
  static void replace(const std::filesystem::path& p, const std::string& bytes);

  // The temporary file `replace` writes before the rename.
  static std::filesystem::path temp_path(const std::filesystem::path& p);
};
