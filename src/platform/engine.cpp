#include "platform/engine.hpp"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/audio_mixer.hpp"
#include "platform/camera.hpp"
#include "platform/collider2d.hpp"
#include "platform/log.hpp"
#include "platform/nav_world.hpp"
#include "platform/physics_world.hpp"
#include "platform/recycler.hpp"
#include "platform/rigidbody2d.hpp"
#include "platform/ui_system.hpp"

// Sanitizer builds give every component and sequence frame fresh heap memory, so a use after
// free is still caught there.
#if defined(__SANITIZE_ADDRESS__)
#define RINGFALL_FRESH_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RINGFALL_FRESH_MEMORY 1
#endif
#endif

namespace platform {
namespace {
thread_local engine* g_active = nullptr;
// Swept objects kept for reuse: at least this many, and as many as the table has slots (the most
// objects the scene held at once), so a battle that makes and ends thousands of objects between two
// sweeps finds them all again instead of freeing some and making them anew.
constexpr size_t min_spare_objects = 4096;
}  // namespace

void log_callback_exception(behaviour& b, const char* what, const char* message) {
  log::exception(message, std::string(b.type_name()) + "." + what + " on '" + b.owner().path() + "'");
}

engine::engine(uint64_t seed)
    : random_(seed),
      physics_(std::make_unique<physics_world>(*this)),
      nav_(std::make_unique<nav_world>(*this)),
      ui_(std::make_unique<ui_system>(*this)),
      mixer_(std::make_unique<audio_mixer>()) {
#if !defined(RINGFALL_FRESH_MEMORY)
  memory_ = new recycler();
#endif
  make_active();
}

engine::~engine() {
  unloading_ = true;
  for (auto* r : std::vector<game_object*>(roots_)) destroy_tree(*r);
  collect_garbage(true);
  for (size_t i = sequences_.size(); i-- > 0;)  // children before the parents awaiting them
    if (sequences_[i].h) sequences_[i].h.destroy();
  sequences_.clear();
  slots_.clear();
  graveyard_.clear();
  spare_objects_.clear();
  if (g_active == this) g_active = nullptr;
  if (memory_) memory_->detach();
}

engine* engine::active() { return g_active; }
void engine::make_active() { g_active = this; }

// ---- objects ----

game_object& engine::create_object(std::string_view name, game_object* parent) {
  uint32_t slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
    // Every slot may be freed before the next sweep: room for all of them, taken only as the
    // table of slots grows, so destroying objects never allocates.
    free_slots_.reserve(slots_.capacity());
    graveyard_.reserve(slots_.capacity());
  }
  auto& e = slots_[slot];
  if (!spare_objects_.empty()) {
    e.object = std::move(spare_objects_.back());
    spare_objects_.pop_back();
    e.object->recycle(slot, e.generation);
  } else {
    e.object.reset(new game_object(*this, slot, e.generation));
  }
  game_object& o = *e.object;
  o.name.assign(name);
  ++live_objects_;
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  } else {
    roots_.push_back(&o);
  }
  // Outside a template build the object is live at once (a script made it by hand).
  if (building_ == 0) o.refresh_activity();
  return o;
}

game_object* engine::instantiate(const object_template& t, vec3 position, float rotation, game_object* parent) {
  if (!t.build) throw std::runtime_error("template '" + t.name + "' has no builder");
  ++building_;
  game_object* root = nullptr;
  try {
    root = &t.build(*this);
  } catch (...) {
    --building_;
    throw;
  }
  --building_;
  if (building_ == 0)  // made at run time, not part of a scene or of a bigger template
    if (uint32_t n = copies_[root->name]++; n > 0) root->name.append("_").append(std::to_string(n));
  if (parent) root->set_parent(parent, false);
  root->set_position(position);
  root->set_rotation(rotation);
  if (building_ == 0) wake(*root);
  return root;
}

game_object* engine::instantiate_in(const object_template& t, game_object& parent) {
  game_object* o = instantiate(t, parent.position(), parent.rotation(), &parent);
  o->set_local_position({});
  o->set_local_rotation(0);
  return o;
}

void engine::wake(game_object& root) {
  // Objects built by a template or scene are woken together, parents first.
  root.refresh_activity();
}

void engine::component_added(game_object& o, component& c, own_hooks hooks) {
  c.owner_ = &o;
  components_.push_back(&c);
  list_by_type(c, hooks);
  if (c.is_behaviour()) {
    behaviours_.push_back(static_cast<behaviour*>(&c));
    behaviour_classes_.push_back(c.class_index_);
  }
  if (building_ == 0 && o.active_in_hierarchy_) {
    // Added to a live object: bring it up now.
    if (c.is_behaviour()) {
      auto* b = static_cast<behaviour*>(&c);
      b->awoken_ = true;
      guarded(*b, "awake", [&] { b->awake(); });
      if (b->enabled() && !b->removed() && o.active_in_hierarchy_) call_enable(*b);
    } else if (c.enabled()) {
      c.live_ = true;
      c.activated();
    }
  }
}

void engine::call_enable(behaviour& b) {
  if (b.enable_sent_) return;
  b.enable_sent_ = true;
  guarded(b, "on_enable", [&] { b.on_enable(); });
  if (!b.started_ && !b.start_queued_) {
    b.start_queued_ = true;
    start_queue_.push_back(&b);
  }
}

void engine::call_disable(behaviour& b) {
  if (!b.enable_sent_) return;
  b.enable_sent_ = false;
  stop_sequences(b);
  guarded(b, "on_disable", [&] { b.on_disable(); });
}

// Each class of component is looked at once: what the engine's loops need to know, and which of
// the lists by type it joins.
void engine::list_by_type(component& c, own_hooks hooks) {
  auto [it, fresh] = class_index_.try_emplace(&typeid(c), static_cast<uint32_t>(classes_.size()));
  if (fresh) classes_.emplace_back();
  c.class_index_ = it->second;
  class_record& r = classes_[it->second];
  if (fresh) {
    r.kind = (dynamic_cast<behaviour*>(&c) ? component::kind_behaviour : 0) |
             (dynamic_cast<rigidbody2d*>(&c) ? component::kind_rigidbody : 0) |
             (dynamic_cast<collider2d*>(&c) ? component::kind_collider : 0);
    r.skips_fixed_update = !hooks.fixed_update;
    r.skips_update = !hooks.update;
  }
  c.kind_ = r.kind;
  for (uint32_t i = r.lists_checked; i < type_lists_.size(); ++i)
    if (type_lists_[i]->is_a(&c)) r.member_of.push_back(i);
  r.lists_checked = static_cast<uint32_t>(type_lists_.size());
  for (uint32_t i : r.member_of) type_lists_[i]->items.push_back(&c);
}

bool engine::class_is(const component& c, const std::type_info& t, bool (*cast)(const component*)) const {
  class_record& r = classes_[c.class_index_];
  for (auto& [type, answer] : r.is_a)
    if (type == &t) return answer;
  const bool answer = cast(&c);
  r.is_a.emplace_back(&t, answer);
  return answer;
}

const std::vector<component*>& engine::new_type_list(const std::type_info* t, bool (*is_a)(const component*)) const {
  auto l = std::make_unique<type_list>();
  l->type = t;
  l->is_a = is_a;
  for (component* c : components_)
    if (is_a(c)) l->items.push_back(c);
  type_lists_.push_back(std::move(l));
  return type_lists_.back()->items;
}

// Called when `o` has become active in the hierarchy.
void engine::activate_tree(game_object& o) {
  for (auto& c : o.components_) {
    if (c->removed_) continue;
    if (c->is_behaviour()) {
      auto* b = static_cast<behaviour*>(c.get());
      if (!b->awoken_) {
        b->awoken_ = true;
        guarded(*b, "awake", [&] { b->awake(); });
      }
      if (!o.active_in_hierarchy_) return;  // awake deactivated its own object
      if (b->enabled() && !b->removed()) call_enable(*b);
    } else if (c->enabled_ && !c->live_) {
      c->live_ = true;
      c->activated();
    }
  }
  o.awake_done_ = true;
}

void engine::deactivate_tree(game_object& o) {
  for (auto& c : o.components_) {
    if (c->is_behaviour()) {
      call_disable(*static_cast<behaviour*>(c.get()));
    } else if (c->live_) {
      c->live_ = false;
      c->deactivated();
    }
  }
}

void engine::destroy_children(game_object& parent) {
  for (game_object* child : std::vector<game_object*>(parent.children())) {
    child->set_active(false);
    child->set_parent(nullptr);
    destroy(*child);
  }
}

void engine::destroy(game_object& o, float delay) {
  destroys_.push_back({o.slot_, o.generation_, time_.time + std::max(0.0f, delay)});
}

void engine::destroy(component& c) {
  if (c.removed_) return;
  if (c.is_behaviour()) {
    auto* b = static_cast<behaviour*>(&c);
    call_disable(*b);
    if (b->awoken_) guarded(*b, "on_destroy", [&] { b->on_destroy(); });
  } else if (c.live_) {
    c.live_ = false;
    c.deactivated();
  }
  c.removing();
  c.removed_ = true;
  ++removed_since_sweep_;
  trimmed_.push_back({&c.owner(), c.owner().generation()});
  garbage_ = true;
}

void engine::dont_destroy_on_load(game_object& o) {
  game_object* root = &o;
  while (root->parent_) root = root->parent_;
  if (std::find(kept_slots_.begin(), kept_slots_.end(), root->slot_) == kept_slots_.end())
    kept_slots_.push_back(root->slot_);
}

void engine::process_destroys() {
  if (destroys_.empty()) return;
  // Due ones leave the list in order; destroys asked for meanwhile wait for the next frame.
  due_.clear();
  size_t kept = 0;
  for (const pending_destroy& d : destroys_) {
    if (d.due > time_.time + 1e-5) destroys_[kept++] = d;
    else due_.push_back(d);
  }
  destroys_.resize(kept);
  for (auto& d : due_)
    if (slot_alive(d.slot, d.generation)) destroy_now(*slots_[d.slot].object);
}

void engine::destroy_now(game_object& o) {
  if (o.parent_) {
    auto& sib = o.parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), &o));
    o.parent_ = nullptr;
  } else {
    roots_.erase(std::find(roots_.begin(), roots_.end(), &o));
  }
  destroy_tree(o);
  collect_garbage();
}

// Children first; every behaviour gets on_disable then on_destroy; bodies leave the world.
void engine::destroy_tree(game_object& o) {
  o.destroy_pending_ = true;
  each_child_of(o, [this](game_object& ch) { destroy_tree(ch); });
  if (o.active_in_hierarchy_) {
    o.active_in_hierarchy_ = false;
    deactivate_tree(o);
  }
  // Exits of the dying object's contacts reach the survivors while its memory is still there.
  physics_->flush_events_of_dying();
  for (auto& c : o.components_) {
    if (c->removed_) continue;
    if (c->is_behaviour()) {
      auto* b = static_cast<behaviour*>(c.get());
      stop_sequences(*b);
      if (b->awoken_) guarded(*b, "on_destroy", [&] { b->on_destroy(); });
    }
    c->removing();
    c->removed_ = true;
    ++removed_since_sweep_;
  }
  dead_.push_back(&o);
  garbage_ = true;
}

// Dead objects give up their slots at once (every handle to them reads empty from here on); their
// memory is swept later, in one pass over the lists, once enough has died to be worth it.
void engine::collect_garbage(bool sweep_now) {
  release_dead();
  if (!garbage_) return;
  if (sweep_now || removed_since_sweep_ >= std::max<size_t>(256, components_.size() / 8)) sweep();
}

void engine::release_dead() {
  for (auto* o : dead_) {
    uint32_t slot = o->slot_;
    auto& e = slots_[slot];
    if (e.object.get() != o) continue;
    kept_slots_.erase(std::remove(kept_slots_.begin(), kept_slots_.end(), slot), kept_slots_.end());
    graveyard_.push_back(std::move(e.object));
    ++e.generation;
    free_slots_.push_back(slot);
    --live_objects_;
  }
  dead_.clear();
}

void engine::sweep() {
  garbage_ = false;
  removed_since_sweep_ = 0;
  auto gone = [](component* c) { return c->removed(); };
  size_t kept = 0;
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (!gone(behaviours_[i])) {
      behaviours_[kept] = behaviours_[i];
      behaviour_classes_[kept++] = behaviour_classes_[i];
    }
  behaviours_.resize(kept);
  behaviour_classes_.resize(kept);
  components_.erase(std::remove_if(components_.begin(), components_.end(), gone), components_.end());
  start_queue_.erase(std::remove_if(start_queue_.begin(), start_queue_.end(), gone), start_queue_.end());
  for (auto& l : type_lists_) l->items.erase(std::remove_if(l->items.begin(), l->items.end(), gone), l->items.end());
  // Removed components of live objects are freed here as well.
  for (auto [o, generation] : trimmed_)
    if (slot_alive(o->slot_, generation)) {
      auto& cs = o->components_;
      cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->removed_; }), cs.end());
    }
  trimmed_.clear();
  for (auto& o : graveyard_) recycle(std::move(o));
  graveyard_.clear();
}

void engine::recycle(std::unique_ptr<game_object> o) {
  o->components_.clear();
  o->children_.clear();
  if (spare_objects_.size() < std::max(min_spare_objects, slots_.size())) spare_objects_.push_back(std::move(o));
}

std::vector<game_object*> engine::roots() const { return roots_; }

game_object* engine::find(std::string_view path, bool include_inactive) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto* r : roots_) {
    if (r->destroy_pending_ || r->name != head) continue;
    if (!include_inactive && !r->active_in_hierarchy_) continue;
    game_object* cur = r;
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    while (cur && !rest.empty()) {
      size_t s = rest.find('/');
      std::string_view part = rest.substr(0, s);
      game_object* next = nullptr;
      for (auto* ch : cur->children_)
        if (ch->name == part && !ch->destroy_pending_ && (include_inactive || ch->active_in_hierarchy_)) {
          next = ch;
          break;
        }
      cur = next;
      rest = s == std::string_view::npos ? std::string_view{} : rest.substr(s + 1);
    }
    if (cur) return cur;
  }
  return nullptr;
}

camera* engine::main_camera() const {
  if (main_camera_ && !main_camera_->removed()) return main_camera_;
  return nullptr;
}

// ---- scenes ----

void engine::register_scene(scene_def s) { scenes_.push_back(std::move(s)); }

bool engine::has_scene(const std::string& name) const {
  return std::any_of(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.name == name; });
}

void engine::load_scene(const std::string& name) {
  if (!has_scene(name)) throw std::runtime_error("no scene named '" + name + "'");
  pending_scene_ = name;
  scene_pending_ = true;
}

void engine::load_scene(int index) {
  if (index < 0 || index >= static_cast<int>(scenes_.size()))
    throw std::runtime_error("no scene with index " + std::to_string(index));
  load_scene(scenes_[static_cast<size_t>(index)].name);
}

int engine::active_scene_index() const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == active_scene_) return static_cast<int>(i);
  return -1;
}

void engine::load_scene_now(const std::string& name) {
  pending_scene_ = name;
  scene_pending_ = true;
  perform_scene_load();
}

void engine::perform_scene_load() {
  scene_pending_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.name == pending_scene_; });
  if (it == scenes_.end()) throw std::runtime_error("no scene named '" + pending_scene_ + "'");
  unloading_ = true;
  for (auto* r : std::vector<game_object*>(roots_)) {
    bool kept = std::find(kept_slots_.begin(), kept_slots_.end(), r->slot_) != kept_slots_.end();
    if (!kept) {
      roots_.erase(std::find(roots_.begin(), roots_.end(), r));
      destroy_tree(*r);
    }
  }
  destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(),
                                 [&](auto& d) {
                                   return !slot_alive(d.slot, d.generation) || slots_[d.slot].object->destroy_pending_;
                                 }),
                  destroys_.end());
  collect_garbage(true);
  nav_->clear();  // a scene with navigation builds its own; agents kept across the load wait for it
  main_camera_ = nullptr;
  physics_->reset_layer_collisions();  // the new scene's builder sets its own
  ui_->world_press_through.clear();    // and names its own press-through background, if it has one
  unloading_ = false;
  active_scene_ = it->name;
  copies_.clear();
  ++building_;
  size_t first_new = roots_.size();
  try {
    it->build(*this);
  } catch (...) {
    --building_;
    throw;
  }
  --building_;
  std::vector<game_object*> fresh(roots_.begin() + static_cast<long>(std::min(first_new, roots_.size())), roots_.end());
  for (auto* r : fresh)
    if (!r->destroy_pending_) wake(*r);
}

// ---- frame loop ----

void engine::run_starts() {
  // Starts queued by other starts run in the same pass.
  for (size_t i = 0; i < start_queue_.size(); ++i) {
    behaviour* b = start_queue_[i];
    if (b->removed() || b->started_) continue;
    if (!b->is_active_and_enabled()) {
      b->start_queued_ = false;
      continue;
    }
    b->started_ = true;
    guarded(*b, "start", [&] { b->start(); });
  }
  start_queue_.erase(std::remove_if(start_queue_.begin(), start_queue_.end(),
                                    [](behaviour* b) { return b->removed() || b->started_ || !b->start_queued_; }),
                     start_queue_.end());
}

// Calls a per-frame hook of every started, enabled behaviour, in the order they were added, except
// those whose class keeps the default (which does nothing). Behaviours added meanwhile wait for
// the next pass.
template <class Hook>
void engine::run_hook(bool class_record::*skips, const char* what, Hook&& hook) {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    if (classes_[behaviour_classes_[i]].*skips) continue;
    behaviour* b = behaviours_[i];
    if (!b->started_ || !b->enable_sent_ || b->removed()) continue;
    guarded(*b, what, [&] { hook(*b); });
  }
}

void engine::after_step(behaviour& owner, std::function<void()> work) {
  after_step_.push_back({&owner, owner.owner().slot(), owner.owner().generation(), std::move(work)});
}

void engine::run_after_step() {
  bool gone = false;
  // By index: a piece of work may add another, which runs in the same pass.
  for (size_t i = 0; i < after_step_.size(); ++i) {
    after_step_entry& e = after_step_[i];
    if (!slot_alive(e.slot, e.generation) || e.owner->removed()) {
      gone = true;
      continue;
    }
    std::function<void()> work = e.work;  // the entry may move while it runs
    guarded(*e.owner, "after_step", work);
  }
  if (!gone) return;
  std::erase_if(after_step_,
                [this](const after_step_entry& e) { return !slot_alive(e.slot, e.generation) || e.owner->removed(); });
}

void engine::fixed_step() {
  auto t0 = std::chrono::steady_clock::now();
  run_starts();
  time_.in_fixed_step = true;
  run_hook(&class_record::skips_fixed_update, "fixed_update", [](behaviour& b) { b.fixed_update(); });
  if (nav_->built()) nav_->step(time_.fixed_delta_time);
  physics_->step(time_.fixed_delta_time);
  physics_->dispatch_events();
  run_after_step();
  time_.in_fixed_step = false;
  ++time_.fixed_step_count;
  time_.fixed_step_wall_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void engine::frame(float frame_time) {
  make_active();
  time_.unscaled_delta_time = frame_time;
  time_.delta_time = frame_time * time_.time_scale;
  time_.real_time_since_startup += frame_time;
  ++time_.frame_count;

  frontend_->sample_input(*this, input_);
  ui_->process_pointer();
  run_starts();

  fixed_accumulator_ += static_cast<double>(frame_time) * time_.time_scale;
  int steps = 0;
  // A small epsilon keeps a frame of exactly 0.02 s at one step despite float rounding.
  while (fixed_accumulator_ + 1e-7 >= time_.fixed_delta_time) {
    if (steps >= time_.max_fixed_steps_per_frame) {
      fixed_accumulator_ = 0;
      break;
    }
    fixed_accumulator_ -= time_.fixed_delta_time;
    time_.time += time_.fixed_delta_time;
    fixed_step();
    ++steps;
  }
  // Game time advances with the fixed steps, so waits and delayed destroys line up with them.

  run_starts();
  run_hook(&class_record::skips_update, "update", [](behaviour& b) { b.update(); });
  resume_sequences(false);
  run_after_step();
  frontend_->render(*this);
  resume_sequences(true);
  process_destroys();
  collect_garbage();
  input_.end_frame();
  if (scene_pending_) perform_scene_load();
}

}  // namespace platform
