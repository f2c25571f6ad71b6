/*
 * Builds the start-up scene in code: the session objects, a splash canvas and a service canvas
 * whose message box starts hidden. The gate component comes last because it is handed the finished
 * service and the test flag from the settings.
 */
#include "scenes/gate_scene.hpp"

#include "platform/app_settings.hpp"
#include "platform/engine.hpp"
#include "platform/ui_image.hpp"
#include "scenes/session_objects.hpp"
#include "shell/fangchenmi.hpp"
#include "shell/fangchenmi_service.hpp"
#include "shell/widget_factory.hpp"

using namespace platform;

namespace {

void build_splash(engine& e) {
  game_object& canvas = widget_factory::canvas(e, "Canvas", 0);
  ui_image& back = widget_factory::image(e, canvas, "background", {}, {1920, 1080}, {0.07f, 0.09f, 0.08f, 1});
  back.shape = image_shape::rect;
  widget_factory::text(e, canvas, "title", {0, 120}, {1400, 200}, "ringfall", 120);
  ui_image& logo = widget_factory::image(e, canvas, "logo", {0, -120}, {220, 220}, {0.85f, 0.75f, 0.35f, 1});
  logo.shape = image_shape::icon;
  logo.icon = "ringed-planet";
}

// The component sits on the canvas root and not on the box, so hiding the box leaves the service's
// own object active. The box and its text are built first because the service is given their
// addresses.
fangchenmi_service& build_service(engine& e) {
  game_object& root = widget_factory::canvas(e, "fangchenmi_service", 500);
  auto& service = root.add_component<fangchenmi_service>();
  ui_image& screen = widget_factory::image(e, root, "screen", {0, -330}, {1100, 160}, {0.1f, 0.1f, 0.12f, 0.92f});
  widget_factory::text(e, screen.owner(), "title", {0, 40}, {1060, 60}, "健康游戏忠告", 34);
  ui_text& message = widget_factory::text(e, screen.owner(), "text", {0, -30}, {1060, 70}, "", 38);
  screen.owner().set_active(false);
  service.screen = &screen.owner();
  service.screen_text = &message;
  return service;
}

}  // namespace

void build_gate_scene(engine& e) {
  build_session_objects(e);
  build_splash(e);
  fangchenmi_service& service = build_service(e);
  auto& gate = e.create_object("fangchenmi").add_component<fangchenmi>();
  gate.is_test = settings().fangchenmi_is_test;
  gate.service = &service;
}
