#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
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
class nav_world;
class camera;
class ui_system;
class audio_mixer;
class recycler;

// The world: owns every object, drives the frame, the fixed steps, sequences, physics and scenes.
//
// One frame: input; pending starts; fixed steps (fixed_update of all, nav step when a navmesh
// exists, physics step, contact events)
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
  // The name is copied into the object's own: a recycled object keeps the room of its last name, so
  // making objects allocates nothing once the names have found their room.
  game_object& create_object(std::string_view name, game_object* parent = nullptr);
  game_object* instantiate(const object_template& t, vec3 position = {}, float rotation = 0,
                           game_object* parent = nullptr);
  game_object* instantiate_in(const object_template& t, game_object& parent);  // at the parent's origin
  void destroy(game_object& o, float delay = 0);
  void destroy(component& c);
  // Hides and detaches every child of `parent` at once, then destroys them: a list rebuilt at once
  // holds only its new children, even before the destroys take effect.
  void destroy_children(game_object& parent);
  void dont_destroy_on_load(game_object& o);
  bool slot_alive(uint32_t slot, uint32_t generation) const {
    return slot < slots_.size() && slots_[slot].generation == generation && slots_[slot].object;
  }
  // "Canvas/panel/button": a root's name, then child names. Only active objects unless asked.
  game_object* find(std::string_view path, bool include_inactive = false) const;
  std::vector<game_object*> roots() const;
  // Lookups by class keep a list per class asked for (filled as components are added), so they
  // cost the objects of that class, not every object of the scene. Any class of component is
  // found, built-in ones (a camera) as well as scripts.
  template <class T>
  T* find_object_of_type(bool include_inactive = false) const {
    for (component* c : components_of_type<T>())
      if (!c->removed() && (include_inactive || c->owner().active_in_hierarchy())) return cast_to<T>(c);
    return nullptr;
  }
  template <class T>
  std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
    return find_components<T>(include_inactive);
  }
  template <class T>  // any component type, also built-in ones
  std::vector<T*> find_components(bool include_inactive = false) const;
  // `c` as a T, or null: a dynamic_cast whose answer is remembered per class of component.
  template <class T>
  const T* as(const component& c) const {
    return class_is(c, typeid(T), [](const component* x) { return dynamic_cast<const T*>(x) != nullptr; })
               ? static_cast<const T*>(&c)
               : nullptr;
  }
  // Calls f(T&) for each component of class T in creation order, without building a list.
  template <class T, class F>
  void each_component(F&& f, bool include_inactive = false) const {
    const auto& list = components_of_type<T>();
    for (size_t i = 0; i < list.size(); ++i) {  // f may add components (and grow the list)
      component* c = list[i];
      if (!c->removed() && (include_inactive || c->owner().active_in_hierarchy())) f(*cast_to<T>(c));
    }
  }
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
  // Asks the frontend for a window that fills the screen, or not (headless: nothing happens).
  void set_fullscreen(bool on) {
    if (frontend_) frontend_->set_fullscreen(on);
  }
  time_info& time() { return time_; }
  const time_info& time() const { return time_; }
  input_state& input() { return input_; }
  random_source& random() { return random_; }
  physics_world& physics() { return *physics_; }
  nav_world& nav() { return *nav_; }  // idle until a scene builds its navmesh
  ui_system& ui() { return *ui_; }
  audio_mixer& mixer() { return *mixer_; }
  camera* main_camera() const;
  void set_main_camera(camera* c) { main_camera_ = c; }

  // Sequences (behaviour::start_sequence calls this).
  sequence_id start_sequence(behaviour& owner, sequence s);
  void stop_sequences(behaviour& owner);
  void stop_sequence(sequence_id id);
  bool sequence_running(sequence_id id) const;
  // Runs `child` for the sequence being resumed, `parent`; false when the child ended at once.
  bool await_child(sequence::handle parent, sequence::handle child);
  size_t running_sequences() const { return sequences_.size(); }

  // Work that runs after every fixed step, once the step's physics events are out, and after every
  // frame's updates and sequences, in the order it was added, for as long as `owner` exists: where
  // what a step recorded is read (as Box2D hands out its events after b2World_Step).
  void after_step(behaviour& owner, std::function<void()> work);

  // Behaviour callbacks go through here so one failing object never stops the others.
  template <class F>
  void guarded(behaviour& b, const char* what, F&& f);

  // Iteration support for built-in systems. Removed entries stay until the next sweep; skip them.
  const std::vector<behaviour*>& behaviours() const { return behaviours_; }
  const std::vector<component*>& all_components() const { return components_; }
  // Memory for components and sequence frames (null in sanitizer builds: every block is fresh).
  recycler* memory() const { return memory_; }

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
    // The wait it stands in, copied from its promise after each resume, so the frame's pass over
    // the waits reads this list and not every coroutine frame.
    bool done = false;
    wait_kind kind = wait_kind::none;
    double until = 0;
    int64_t frame = 0;
    uint64_t id = 0;            // the sequence_id of one started by a behaviour; 0 for a child
    sequence::handle parent{};  // the sequence awaiting this one, if any
  };
  struct pending_destroy {
    uint32_t slot, generation;
    double due;
  };

  void wake(game_object& root);
  void activate_tree(game_object& o);
  void deactivate_tree(game_object& o);
  void component_added(game_object& o, component& c, own_hooks hooks);
  void run_starts();
  void run_after_step();
  void fixed_step();
  void resume_sequences(bool end_of_frame_pass);
  void resume(size_t index);  // entries keep their index until the sweep of resume_sequences
  void child_ended(size_t index);
  void stop_entry(size_t index);
  void log_sequence_error(behaviour& owner, std::exception_ptr error);
  void process_destroys();
  void destroy_now(game_object& o);
  void destroy_tree(game_object& o);
  void collect_garbage(bool sweep_now = false);
  void release_dead();
  void sweep();
  void recycle(std::unique_ptr<game_object> o);
  void perform_scene_load();
  void call_enable(behaviour& b);
  void call_disable(behaviour& b);
  // Calls f for each child of `o` as the children stand now (f may reparent or add children).
  template <class F>
  void each_child_of(const game_object& o, F&& f);

  // A component of a T list as a T (an interface a component implements needs the dynamic cast).
  template <class T>
  static T* cast_to(component* c) {
    if constexpr (std::is_base_of_v<component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
  }
  // The components that are a T, in creation order (removed ones until the next sweep).
  struct type_list {
    const std::type_info* type;
    bool (*is_a)(const component*);
    std::vector<component*> items;
  };
  // What is known of one dynamic class of component: the type lists it belongs to.
  struct class_record {
    uint8_t kind = 0;  // component::kind_bits
    // Behaviours whose class has no fixed_update / update of its own are passed over (known from
    // the class when its first component is added).
    bool skips_fixed_update = false;
    bool skips_update = false;
    uint32_t lists_checked = 0;
    std::vector<uint32_t> member_of;
    std::vector<std::pair<const std::type_info*, bool>> is_a;  // answers of get_component
  };
  bool class_is(const component& c, const std::type_info& t, bool (*cast)(const component*)) const;
  template <class Hook>
  void run_hook(bool class_record::*skips, const char* what, Hook&& hook);
  template <class T>
  const std::vector<component*>& components_of_type() const {
    const std::type_info* t = &typeid(T);
    for (auto& l : type_lists_)
      if (l->type == t) return l->items;
    return new_type_list(t, [](const component* c) { return dynamic_cast<const T*>(c) != nullptr; });
  }
  const std::vector<component*>& new_type_list(const std::type_info* t, bool (*is_a)(const component*)) const;
  void list_by_type(component& c, own_hooks hooks);
  mutable std::vector<std::unique_ptr<type_list>> type_lists_;  // stable while a caller walks one
  mutable std::vector<class_record> classes_;                   // the answers grow as classes are asked about
  std::unordered_map<const std::type_info*, uint32_t> class_index_;

  struct after_step_entry {
    behaviour* owner;
    uint32_t slot, generation;
    std::function<void()> work;
  };
  std::vector<after_step_entry> after_step_;

  std::vector<slot_entry> slots_;
  recycler* memory_ = nullptr;  // detached by the destructor; it lives on while blocks are out
  std::vector<uint32_t> free_slots_;
  std::vector<game_object*> roots_;
  std::vector<behaviour*> behaviours_;
  std::vector<uint32_t> behaviour_classes_;  // class index of each of behaviours_, read without touching them
  std::vector<component*> components_;
  std::vector<behaviour*> start_queue_;
  std::vector<running_sequence> sequences_;
  size_t resuming_ = SIZE_MAX;  // index of the sequence being resumed
  uint64_t last_sequence_id_ = 0;
  std::vector<pending_destroy> destroys_;
  std::vector<uint32_t> kept_slots_;
  std::vector<scene_def> scenes_;
  std::vector<game_object*> dead_;
  // Destroyed objects whose slots are free again but whose memory waits for the next sweep (the
  // lists above may still point at their components until then).
  std::vector<std::unique_ptr<game_object>> graveyard_;
  std::vector<std::unique_ptr<game_object>> spare_objects_;  // swept, ready for create_object
  std::vector<std::pair<game_object*, uint32_t>> trimmed_;   // live objects that lost a component
  size_t removed_since_sweep_ = 0;
  std::vector<pending_destroy> due_;  // scratch of process_destroys
  std::vector<game_object*> walk_;    // scratch stack of tree walks (children may change meanwhile)
  size_t live_objects_ = 0;
  std::string active_scene_;
  std::string pending_scene_;
  // Copies made so far in this scene per root name: the second copy of "enemy" is "enemy_1", so
  // every object made at run time has a path of its own.
  std::unordered_map<std::string, uint32_t> copies_;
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
  std::unique_ptr<nav_world> nav_;
  std::unique_ptr<ui_system> ui_;
  std::unique_ptr<audio_mixer> mixer_;
  camera* main_camera_ = nullptr;
  frontend null_frontend_;
  frontend* frontend_ = &null_frontend_;
};

template <class T>
std::vector<T*> engine::find_components(bool include_inactive) const {
  std::vector<T*> out;
  each_component<T>([&](T& t) { out.push_back(&t); }, include_inactive);
  return out;
}

template <class F>
void engine::each_child_of(const game_object& o, F&& f) {
  const size_t base = walk_.size();
  walk_.insert(walk_.end(), o.children_.begin(), o.children_.end());
  const size_t end = walk_.size();
  struct restore {
    std::vector<game_object*>& w;
    size_t base;
    ~restore() { w.resize(base); }
  } r{walk_, base};
  for (size_t i = base; i < end; ++i) f(*walk_[i]);
}

void log_callback_exception(behaviour& b, const char* what, const char* message);

template <class F>
void engine::guarded(behaviour& b, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) { log_callback_exception(b, what, e.what()); } catch (...) {
    log_callback_exception(b, what, "unknown exception");
  }
}

}  // namespace platform
