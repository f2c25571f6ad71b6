#pragma once
#include <filesystem>
#include <string>

namespace platform::files {

// The persistent per-application data folder: set by --data-dir, else $RINGFALL_DATA_DIR,
// else $XDG_DATA_HOME/ringfall, else ~/.local/share/ringfall.
std::filesystem::path persistent_data_path();
void set_persistent_data_path(const std::filesystem::path& p);

// Folder of the shipped assets (tables, texts, audio): set by set_assets_path, else $RINGFALL_ASSETS_DIR,
// else ../share/ringfall/assets beside the executable's folder when it is there (an installed
// package), else the folder the build was made from.
std::filesystem::path assets_path();
void set_assets_path(const std::filesystem::path& p);

// Whole-file helpers; read_text throws std::runtime_error naming the file when it cannot be read.
std::string read_text(const std::filesystem::path& p);
bool exists(const std::filesystem::path& p);

// Told after a file in the data folder was replaced. Where the data folder is only a copy in memory
// of the real storage (a browser's IndexedDB), the copy is written out from here.
void data_written();
// Whether copies of the game can reach one data folder at once and so need its lock. In a browser
// the page lets one tab at a time have the storage.
bool data_folder_needs_lock();

}  // namespace platform::files
