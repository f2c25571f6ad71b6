#pragma once
#include <optional>
#include <string>

// What the start-up gate asks the device for its user id. The real device answers through
// system_device_info; tests hand the gate their own.
class device_info {
 public:
  virtual ~device_info() = default;
  virtual std::string device_model() const = 0;
  virtual std::string device_unique_identifier() const = 0;
  // Hardware address of the first network interface the system lists, loopback skipped, as
  // upper-case hexadecimal digits without separators ("00155D013B0E"); none without an interface.
  virtual std::optional<std::string> first_network_address() const = 0;
};
