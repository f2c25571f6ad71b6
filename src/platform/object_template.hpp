#pragma once
#include <functional>
#include <string>

namespace platform {

class engine;
class game_object;

// A named builder of an object tree with its components and editor values (a prefab).
// Build creates objects without waking them; engine::instantiate wakes the copy.
struct object_template {
  std::string name;
  std::function<game_object&(engine&)> build;
};

// A scene is a builder too, registered with the engine by name; its index is its registration order.
struct scene_def {
  std::string name;
  std::function<void(engine&)> build;
};

}  // namespace platform
