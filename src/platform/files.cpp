/*
 * Settles where the game keeps its data and finds its assets, and reads whole files from them.
 * Both path getters go down a list and take the first place that is set: an override given in
 * code, an environment variable, then the defaults. The overrides are statics shared between
 * setter and getter, so a setter must run before the code that asks for the path.
 */
#include "platform/files.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifdef __EMSCRIPTEN__
#include "platform/web/web_storage.hpp"
#endif

namespace platform::files {
namespace {
std::filesystem::path& data_override() {
  static std::filesystem::path p;
  return p;
}
std::filesystem::path& assets_override() {
  static std::filesystem::path p;
  return p;
}
// The assets of an installed package: <prefix>/share/ringfall/assets beside <prefix>/games or bin.
std::filesystem::path installed_assets() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  // Two steps up, past the file name and its folder: /opt/x/bin/game gives
  // /opt/x/share/ringfall/assets.
  std::filesystem::path p = exe.parent_path().parent_path() / "share" / "ringfall" / "assets";
  if (!std::filesystem::is_directory(p, ec)) return {};
  return p;
}
}  // namespace

std::filesystem::path persistent_data_path() {
  if (!data_override().empty()) return data_override();
  if (const char* env = std::getenv("RINGFALL_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "ringfall";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "ringfall";
  return std::filesystem::path(".ringfall");
}

void set_persistent_data_path(const std::filesystem::path& p) { data_override() = p; }

std::filesystem::path assets_path() {
  if (!assets_override().empty()) return assets_override();
  if (const char* env = std::getenv("RINGFALL_ASSETS_DIR"); env && *env) return env;
  // Looked for once, on the first call that gets this far; the override and the variable are read
  // anew each time.
  static const std::filesystem::path installed = installed_assets();
  if (!installed.empty()) return installed;
  return RINGFALL_ASSETS_DIR;
}

void set_assets_path(const std::filesystem::path& p) { assets_override() = p; }

std::string read_text(const std::filesystem::path& p) {
  std::error_code ec;
  // A folder opens as a stream on Linux and reads as empty: say what it is instead.
  if (std::filesystem::is_directory(p, ec)) throw std::runtime_error("cannot read " + p.string() + ": it is a folder");
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream ss;
  // An empty file sets failbit on ss, which is not tested, so it reads as an empty string and not
  // as an error.
  ss << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + p.string() + ": read error");
  return ss.str();
}

bool exists(const std::filesystem::path& p) {
  std::error_code ec;
  // A failed lookup counts as absent instead of throwing.
  return std::filesystem::exists(p, ec);
}

void data_written() {
#ifdef __EMSCRIPTEN__
  web::web_storage::write_out();
#endif
}

bool data_folder_needs_lock() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

}  // namespace platform::files
