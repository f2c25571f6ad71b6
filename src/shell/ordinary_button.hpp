#pragma once
#include <cstdint>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/object_ref.hpp"

// Gives the first button on its object or below the actions its flags ask for, in this order:
// go to a scene, show/hide an object, quit.
class ordinary_button : public platform::behaviour {
 public:
  bool use_goto_scene = false;                                      // (editor)
  bool use_room_name = false;                                       // by name, else by index (editor)
  std::string room_name;                                            // (editor)
  int32_t room_id = 0;                                              // (editor)
  bool quit_game = false;                                           // (editor)
  bool use_close_open_object = false;                               // (editor)
  platform::object_ref<platform::game_object> close_target_object;  // (editor)

  const char* type_name() const override { return "ordinary_button"; }
  void start() override;
  void reflect(platform::reflector& r) override;

  void goto_scene();
  void close_open_object();
  void quit_game_button_click();
};
