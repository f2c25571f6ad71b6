#pragma once

namespace platform::web {

// The data folder of the browser build: a folder in memory that the page fills from IndexedDB
// before the game starts (web_page.js) and writes back after every save.
class web_storage {
 public:
  // Writes the data folder out to IndexedDB in the background; a write asked for while one is
  // under way follows it, so the last save always reaches the storage.
  static void write_out();
};

}  // namespace platform::web
