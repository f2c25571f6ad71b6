/*
 * Reads the machine's model, id and first hardware address from small system files below root_.
 * first_line does the reading for all three and answers an unreadable or blank file with an empty
 * string, which makes the callers try the next source. Model and id end in a fixed text when no
 * source answers, while the address ends in nullopt.
 */
#include "shell/system_device_info.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr int arphrd_loopback = 772;  // /sys/class/net/<if>/type of a loopback interface
constexpr long iff_loopback = 0x8;    // bit of /sys/class/net/<if>/flags

// The casts matter: isspace is undefined for negative char values.
std::string trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

}  // namespace

std::string system_device_info::first_line(const std::filesystem::path& relative) const {
  // The path must have no leading slash, since joining an absolute path would discard root_.
  std::ifstream in(root_ / relative);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  return trim(line);
}

std::string system_device_info::device_model() const {
  std::string m = first_line("sys/devices/virtual/dmi/id/product_name");
  if (m.empty()) m = first_line("sys/firmware/devicetree/base/model");
  if (m.empty()) m = "unknown-model";
  // The id is one token: no spaces inside.
  std::replace_if(
      m.begin(), m.end(), [](unsigned char c) { return std::isspace(c) || c < 32; }, '_');
  return m;
}

std::string system_device_info::device_unique_identifier() const {
  std::string id = first_line("etc/machine-id");
  if (id.empty()) id = first_line("var/lib/dbus/machine-id");
  if (id.empty()) id = "unknown-device";
  return id;
}

// Drops colons and hyphens and uppercases the rest: "0a:1b:2c" gives "0A1B2C". Another non-hex
// character, an empty text or an odd number of digits gives nullopt.
std::optional<std::string> system_device_info::plain_address(const std::string& text) {
  std::string hex;
  for (char c : trim(text)) {
    if (c == ':' || c == '-') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    hex.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  return hex;
}

std::optional<std::string> system_device_info::first_network_address() const {
  // With the error code a missing directory yields no names instead of an exception.
  std::error_code ec;
  std::filesystem::path net = root_ / "sys/class/net";
  std::vector<std::string> names;
  for (auto it = std::filesystem::directory_iterator(net, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());  // the order the system lists them in
  for (auto& n : names) {
    std::filesystem::path rel = std::filesystem::path("sys/class/net") / n;
    std::string type = first_line(rel / "type");
    std::string flags = first_line(rel / "flags");
    // One sign is enough. The flags are hexadecimal text: 0x9 has bit 0x8 set and is skipped,
    // 0x1003 does not.
    bool loopback = n == "lo" || type == std::to_string(arphrd_loopback) ||
                    (!flags.empty() && (std::strtol(flags.c_str(), nullptr, 16) & iff_loopback) != 0);
    if (loopback) continue;
    // Interfaces without a hardware address (tunnels) have nothing to offer.
    if (auto a = plain_address(first_line(rel / "address"))) return a;
  }
  return std::nullopt;
}
