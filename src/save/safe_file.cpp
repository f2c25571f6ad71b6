#include "save/safe_file.hpp"

#include <algorithm>
#include <system_error>

#include "platform/log.hpp"
#include "save/save_error.hpp"
#include "save/save_io.hpp"

namespace {

constexpr std::size_t max_chunk = 64 * 1024;

std::error_code write_all(save_io& io, save_io::handle h, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t written = 0;
    const std::size_t chunk = std::min(max_chunk, bytes.size() - done);
    if (std::error_code ec = io.write(h, bytes.data() + done, chunk, written)) return ec;
    if (written == 0 || written > chunk) return std::make_error_code(std::errc::io_error);
    done += written;
  }
  return {};
}

// Writes, flushes and closes the temporary file; the first failure wins, the file is always closed.
std::error_code write_temp(save_io& io, const std::filesystem::path& temp, const std::string& bytes) {
  save_io::handle h{};
  if (std::error_code ec = io.open(temp, h)) return ec;
  std::error_code ec = write_all(io, h, bytes);
  if (!ec) ec = io.flush(h);
  const std::error_code closed = io.close(h);
  return ec ? ec : closed;
}

[[noreturn]] void fail(save_io& io, const std::filesystem::path& p, const std::filesystem::path& temp,
                       const std::error_code& ec) {
  std::error_code exists_ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(temp, exists_ec))) io.remove(temp);
  throw save_error(p.string(), "cannot write: " + ec.message());
}

}  // namespace

std::string safe_file::read(const std::filesystem::path& p) {
  std::string bytes;
  if (std::error_code ec = save_io::instance().read_all(p, bytes))
    throw save_error(p.string(), "cannot read: " + ec.message());
  return bytes;
}

std::filesystem::path safe_file::temp_path(const std::filesystem::path& p) {
  std::filesystem::path t = p;
  t += ".tmp";
  return t;
}

void safe_file::replace(const std::filesystem::path& p, const std::string& bytes) {
  save_io& io = save_io::instance();
  const std::filesystem::path temp = temp_path(p);
  if (std::error_code ec = write_temp(io, temp, bytes)) fail(io, p, temp, ec);
  if (std::error_code ec = io.rename(temp, p)) fail(io, p, temp, ec);
  // The new file is complete and in place; only the durability of the rename itself is left.
  const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
  if (std::error_code ec = io.flush_folder(folder))
    platform::log::warning(folder.string() + ": cannot flush folder: " + ec.message());
}
