#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/sequence.hpp"
#include "shell/device_info.hpp"
#include "shell/fangchenmi_service.hpp"

// The start-up gate: hands the player to the anti-addiction service and opens the main menu
// (scene index 1) once the service says the player may play.
class fangchenmi : public platform::behaviour {
 public:
  // Stands in for the network address on a device without any network interface.
  static constexpr const char* no_network_address = "000000000000";
  static constexpr int32_t main_menu_scene = 1;

  bool is_test = false;                              // skip the service and open the menu at once (editor)
  platform::object_ref<fangchenmi_service> service;  // (editor)
  std::shared_ptr<const device_info> device;         // the device queries; the system's when empty

  const char* type_name() const override { return "fangchenmi"; }
  void start() override;
  void reflect(platform::reflector& r) override;

  // Device model + unique id + first network address + "c". Never logged or shown.
  std::string check_user_id() const;
  // Initialises the service and starts it up with `u`.
  void check_fangchenmi(const std::string& u);

  // What the service's result callback does.
  void on_result(int32_t code);

 private:
  fangchenmi_service& the_service();
  platform::sequence restart_next_frame();
  bool restart_queued_ = false;
};
