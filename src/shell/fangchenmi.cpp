/*
 * Gates the start of the game behind an anti-addiction service. A test build goes straight to the
 * main menu; otherwise an id built from device data is passed to the service, whose result code
 * either opens the menu, queues another start-up or leaves the service's screen up.
 */
#include "shell/fangchenmi.hpp"

#include <stdexcept>

#include "platform/app_settings.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "shell/system_device_info.hpp"

using namespace platform;

void fangchenmi::start() {
  if (is_test) {
    world().load_scene(main_menu_scene);
    return;
  }
  check_fangchenmi(check_user_id());
}

std::string fangchenmi::check_user_id() const {
  system_device_info system;
  // Without an injected device the reference binds to the local object above, which lives until
  // the id is built.
  const device_info& d = device ? *device : static_cast<const device_info&>(system);
  std::string address = d.first_network_address().value_or(no_network_address);
  return d.device_model() + d.device_unique_identifier() + address + "c";
}

fangchenmi_service& fangchenmi::the_service() {
  if (!service) service = world().find_object_of_type<fangchenmi_service>(true);
  if (!service) throw std::runtime_error("the start-up gate has no anti-addiction service");
  return *service;
}

void fangchenmi::check_fangchenmi(const std::string& u) {
  fangchenmi_service& s = the_service();
  // The service may answer after this object is gone; the reference then turns the callback into a
  // no-op.
  object_ref<fangchenmi> self(this);
  fangchenmi_switches switches;
  switches.play_time_limit = true;
  switches.payment_limit = false;
  switches.switch_account_button = false;
  // init hands over the result callback before start_up asks for an answer; a restart calls
  // start_up alone and relies on this registration.
  s.init(
      settings().fangchenmi_client_id, switches,
      [self](int32_t code) {
        if (auto* g = self.get()) g->on_result(code);
      },
      [](const std::string&) { /* the service shows its own errors */ });
  s.start_up(u, false);
}

void fangchenmi::on_result(int32_t code) {
  if (code == fangchenmi_service::code_start_again) {
    // Start up again on the next frame with a fresh id; never from inside the service's callback.
    if (!restart_queued_) {
      // Repeated codes before the next frame lead to one restart.
      restart_queued_ = true;
      start_sequence(restart_next_frame());
    }
    return;
  }
  if (code == fangchenmi_service::code_may_play) {
    the_service().enter_game();
    world().load_scene(main_menu_scene);
  }
  // Any other code: the service's own screen stays in charge.
}

sequence fangchenmi::restart_next_frame() {
  co_await next_frame{};
  // Cleared before start_up, so a start-again code arriving during that call can queue the next
  // restart.
  restart_queued_ = false;
  the_service().start_up(check_user_id(), false);
}

void fangchenmi::reflect(platform::reflector& r) {
  r.field("is_test", is_test);
  r.field("service", service);
  r.field("device", device);
}
