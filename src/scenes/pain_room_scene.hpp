#pragma once

namespace platform {
class engine;
struct object_template;
}  // namespace platform

// The damage-test room: the defense battle's field, manager and screen with the training dummy's
// template and its report on the screen. The manager places the dummy itself (the scene's name
// holds "pain_room").
void build_pain_room_scene(platform::engine& e);

// The dummy: a pain_model with its picture and a solid body, reporting on the room's screen text.
const platform::object_template& pain_model_template();
