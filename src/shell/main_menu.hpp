#pragma once
#include <cstdint>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"
#include "platform/ui_button.hpp"

// A start button that opens a room (by scene name or index) and a quit button.
class main_menu : public platform::behaviour {
 public:
  bool use_roomname = false;                               // open the room by name, else by index (editor)
  platform::object_ref<platform::ui_button> start_button;  // (editor)
  int32_t start_button_room_id = 0;                        // (editor)
  std::string start_button_room_name;                      // (editor)
  platform::object_ref<platform::ui_button> end_button;    // quits (editor)

  const char* type_name() const override { return "main_menu"; }
  void start() override;
  void reflect(platform::reflector& r) override;
};
