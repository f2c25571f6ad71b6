#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "shell/device_info.hpp"

// The device queries of a Linux system, read from files under `root` ("/" on a real machine):
// model from the firmware's product name, id from the machine id, addresses from /sys/class/net.
class system_device_info : public device_info {
 public:
  explicit system_device_info(std::filesystem::path root = "/") : root_(std::move(root)) {}
  std::string device_model() const override;
  std::string device_unique_identifier() const override;
  std::optional<std::string> first_network_address() const override;

  // "00:15:5d:01:3b:0e" -> "00155D013B0E"; none when the text is not a hardware address.
  static std::optional<std::string> plain_address(const std::string& text);

 private:
  std::string first_line(const std::filesystem::path& relative) const;
  std::filesystem::path root_;
};
