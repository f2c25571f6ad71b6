/*
 * Replaces files so that the old content stays in place until the new content is complete.
 * replace() writes, flushes and closes a temporary file, renames it over the target and then
 * flushes the folder; a failure up to the rename removes the temporary and throws save_error.
 * Temporaries left by an interrupted save are found by name and deleted in remove_leftovers().
 */
#include "save/safe_file.hpp"

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "save/save_error.hpp"
#include "save/save_io.hpp"

namespace {

constexpr std::size_t max_chunk = 64 * 1024;
constexpr std::size_t unique_part = 6;  // the XXXXXX of mkstemp

// Handles partial writes: each pass continues after the bytes already accepted and offers at most
// 64 KiB.
std::error_code write_all(save_io& io, save_io::handle h, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t written = 0;
    const std::size_t chunk = std::min(max_chunk, bytes.size() - done);
    if (std::error_code ec = io.write(h, bytes.data() + done, chunk, written)) return ec;
    // Zero bytes without an error would loop forever, and a count above the chunk would push
    // `done` past the end.
    if (written == 0 || written > chunk) return std::make_error_code(std::errc::io_error);
    done += written;
  }
  return {};
}

// Writes, flushes and closes a new temporary file; the first failure wins, the file is always closed.
std::error_code write_temp(save_io& io, const std::filesystem::path& p, std::filesystem::path& temp,
                           const std::string& bytes) {
  save_io::handle h{};
  if (std::error_code ec = io.create_temp(p, h, temp)) return ec;
  std::error_code ec = write_all(io, h, bytes);
  if (!ec) ec = io.flush(h);
  // A close error counts as well, since it can be the first report of a failed write.
  const std::error_code closed = io.close(h);
  return ec ? ec : closed;
}

[[noreturn]] void fail(save_io& io, const std::filesystem::path& p, const std::filesystem::path& temp,
                       const std::error_code& ec) {
  // The name is empty when no temporary was created, and then there is nothing to remove.
  if (!temp.empty()) io.remove(temp);
  throw save_error(p.string(), "cannot write: " + ec.message());
}

std::filesystem::path folder_of(const std::filesystem::path& p) {
  // A bare file name has no parent path, so the current folder stands in.
  return p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
}

}  // namespace

std::string safe_file::read(const std::filesystem::path& p, std::size_t max_size) {
  std::string bytes;
  if (std::error_code ec = save_io::instance().read_all(p, bytes, max_size)) {
    if (ec == std::errc::file_too_large)
      throw save_error(p.string(), "larger than " + std::to_string(max_size) + " bytes");
    throw save_error(p.string(), "cannot read: " + ec.message());
  }
  return bytes;
}

void safe_file::replace(const std::filesystem::path& p, const std::string& bytes) {
  save_io& io = save_io::instance();
  std::filesystem::path temp;
  if (std::error_code ec = write_temp(io, p, temp, bytes)) fail(io, p, temp, ec);
  if (std::error_code ec = io.rename(temp, p)) fail(io, p, temp, ec);
  // The new file is complete and in place; only the durability of the rename itself is left.
  const std::filesystem::path folder = folder_of(p);
  if (std::error_code ec = io.flush_folder(folder))
    platform::log::warning(folder.string() + ": cannot flush folder: " + ec.message());
  platform::files::data_written();
}

bool safe_file::is_temp_of(const std::filesystem::path& p, const std::string& name) {
  const std::string base = p.filename().string() + ".tmp";
  if (name == base) return true;
  // For "history.json" this accepts "history.json.tmp.a1B2c3" but not "history.json.tmp.old",
  // whose ending is too short.
  return name.size() == base.size() + 1 + unique_part && name.compare(0, base.size() + 1, base + ".") == 0;
}

void safe_file::remove_leftovers(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder_of(p), ec);
  if (ec) return;  // no folder yet, or out of reach: nothing to clear
  // Names are collected first, so that nothing is deleted while the folder is still being listed.
  std::vector<std::filesystem::path> leftovers;
  for (const auto& entry : it)
    if (is_temp_of(p, entry.path().filename().string())) leftovers.push_back(entry.path());
  for (const auto& leftover : leftovers) {
    if (std::error_code rm = save_io::instance().remove(leftover))
      platform::log::warning(leftover.string() + ": cannot remove: " + rm.message());
    else platform::log::info(leftover.string() + ": removed the unfinished save");
  }
}
