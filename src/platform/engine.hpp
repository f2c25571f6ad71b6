#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/frontend.hpp"
#include "platform/game_object.hpp"
#include "platform/input_state.hpp"
#include "platform/object_template.hpp"
#include "platform/random_source.hpp"
#include "platform/sequence.hpp"
#include "platform/time_info.hpp"

namespace platform {

class physics_world;
class camera;
class ui_system;
class audio_mixer;

// The world: owns every object, drives the frame, the fixed steps, sequences, physics and scenes.
//
// One frame: input; pending starts; fixed steps (fixed_update of all, physics step, contact events)
// while the accumulator holds 0.02 s of game time; update of all; sequences whose wait ended; render;
// end-of-frame waits; destroys due this frame; a requested scene load.
class engine {
 public:
  explicit engine(uint64_t seed = 1);
  ~engine();
  engine(const engine&) = delete;
  engine& operator=(const engine&) = delete;

  // The engine driving the current thread (set by the constructor, for static game helpers).
  static engine* active();
  void make_active();

  // Objects.
  game_object& create_object(std::string name, game_object* parent = nullptr);
  game_object* instantiate(const object_template& t, vec3 position = {}, float rotation = 0,
                           game_object* parent = nullptr);
  game_object* instantiate_in(const object_template& t, game_object& parent);  // at the parent's origin
  void destroy(game_object& o, float delay = 0);
  void destroy(component& c);
  void dont_destroy_on_load(game_object& o);
  bool slot_alive(uint32_t slot, uint32_t generation) const {
    return slot < slots_.size() && slots_[slot].generation == generation && slots_[slot].object;
  }
  // "Canvas/panel/button": a root's name, then child names. Only active objects unless asked.
  game_object* find(std::string_view path, bool include_inactive = false) const;
  std::vector<game_object*> roots() const;
  template <class T>
  T* find_object_of_type(bool include_inactive = false) const {
    for (auto* b : behaviours_)
      if (!b->removed() && (include_inactive || b->owner().active_in_hierarchy()))
        if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
    std::vector<T*> out;
    for (auto* b : behaviours_)
      if (!b->removed() && (include_inactive || b->owner().active_in_hierarchy()))
        if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
    return out;
  }
  template <class T>  // any component type, also built-in ones
  std::vector<T*> find_components(bool include_inactive = false) const;
  size_t object_count() const { return live_objects_; }

  // Scenes. Loads take effect at the end of the frame; load_scene_now is for start-up and tests.
  void register_scene(scene_def s);
  void load_scene(const std::string& name);
  void load_scene(int index);
  void load_scene_now(const std::string& name);
  const std::string& active_scene_name() const { return active_scene_; }
  int active_scene_index() const;
  bool is_unloading() const { return unloading_; }
  bool has_scene(const std::string& name) const;
  const std::vector<scene_def>& scenes() const { return scenes_; }
  void quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

  // Frame loop.
  void frame(float frame_time);
  void set_frontend(frontend* f) { frontend_ = f; }
  time_info& time() { return time_; }
  const time_info& time() const { return time_; }
  input_state& input() { return input_; }
  random_source& random() { return random_; }
  physics_world& physics() { return *physics_; }
  ui_system& ui() { return *ui_; }
  audio_mixer& mixer() { return *mixer_; }
  camera* main_camera() const;
  void set_main_camera(camera* c) { main_camera_ = c; }

  // Sequences (behaviour::start_sequence calls this).
  void start_sequence(behaviour& owner, sequence s);
  void stop_sequences(behaviour& owner);
  size_t running_sequences() const { return sequences_.size(); }

  // Behaviour callbacks go through here so one failing object never stops the others.
  template <class F>
  void guarded(behaviour& b, const char* what, F&& f);

  // Iteration support for built-in systems.
  const std::vector<behaviour*>& behaviours() const { return behaviours_; }
  const std::vector<component*>& all_components() const { return components_; }

 private:
  friend class game_object;
  friend class component;
  struct slot_entry {
    std::unique_ptr<game_object> object;
    uint32_t generation = 1;
  };
  struct running_sequence {
    sequence::handle h;
    behaviour* owner;
    uint32_t slot, generation;
    bool stopped = false;
    bool running = false;
  };
  struct pending_destroy {
    uint32_t slot, generation;
    double due;
  };

  void wake(game_object& root);
  void activate_tree(game_object& o);
  void deactivate_tree(game_object& o);
  void component_added(game_object& o, component& c);
  void run_starts();
  void fixed_step();
  void resume_sequences(bool end_of_frame_pass);
  void resume(running_sequence& r);
  void process_destroys();
  void destroy_now(game_object& o);
  void destroy_tree(game_object& o);
  void collect_garbage();
  void perform_scene_load();
  void call_enable(behaviour& b);
  void call_disable(behaviour& b);

  std::vector<slot_entry> slots_;
  std::vector<uint32_t> free_slots_;
  std::vector<game_object*> roots_;
  std::vector<behaviour*> behaviours_;
  std::vector<component*> components_;
  std::vector<behaviour*> start_queue_;
  std::vector<running_sequence> sequences_;
  std::vector<pending_destroy> destroys_;
  std::vector<uint32_t> kept_slots_;
  std::vector<scene_def> scenes_;
  std::vector<game_object*> dead_;
  size_t live_objects_ = 0;
  std::string active_scene_;
  std::string pending_scene_;
  bool scene_pending_ = false;
  bool unloading_ = false;
  bool quit_requested_ = false;
  bool garbage_ = false;
  int building_ = 0;
  double fixed_accumulator_ = 0;
  time_info time_;
  input_state input_;
  random_source random_;
  std::unique_ptr<physics_world> physics_;
  std::unique_ptr<ui_system> ui_;
  std::unique_ptr<audio_mixer> mixer_;
  camera* main_camera_ = nullptr;
  frontend null_frontend_;
  frontend* frontend_ = &null_frontend_;
};

template <class T>
std::vector<T*> engine::find_components(bool include_inactive) const {
  std::vector<T*> out;
  for (auto* c : components_)
    if (!c->removed() && (include_inactive || c->owner().active_in_hierarchy()))
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

void log_callback_exception(behaviour& b, const char* what, const char* message);

template <class F>
void engine::guarded(behaviour& b, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log_callback_exception(b, what, e.what());
  } catch (...) {
    log_callback_exception(b, what, "unknown exception");
  }
}

}  // namespace platform
