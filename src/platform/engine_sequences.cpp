#include "platform/engine.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/log.hpp"
#include "platform/recycler.hpp"

// The engine's timed sequences: started by a behaviour, resumed once their wait is over, stopped
// with their owner.
namespace platform {

sequence_id engine::start_sequence(behaviour& owner, sequence s) {
  auto h = s.release();
  if (!h) return {};
  if (owner.removed() || !owner.owner().active_in_hierarchy()) {
    log::warning(std::string("sequence not started: '") + owner.owner().path() + "' is inactive");
    h.destroy();
    return {};
  }
  h.promise().owner_engine = this;
  owner.may_have_sequences_ = true;
  sequences_.push_back({h, &owner, owner.owner().slot(), owner.owner().generation()});
  sequences_.back().id = ++last_sequence_id_;
  const sequence_id id{last_sequence_id_};
  resume(sequences_.size() - 1);
  // resume may have grown the vector; stopped or finished entries are swept later.
  return id;
}

bool engine::await_child(sequence::handle parent, sequence::handle child) {
  size_t pi = resuming_;
  if (pi >= sequences_.size() || sequences_[pi].h != parent) {
    // Only the engine resumes sequences, so the parent is the one being resumed; look anyway.
    pi = 0;
    while (pi < sequences_.size() && sequences_[pi].h != parent) ++pi;
  }
  running_sequence* p = pi < sequences_.size() ? &sequences_[pi] : nullptr;
  if (!p || p->stopped || p->owner->removed() || !p->owner->owner().active_in_hierarchy()) {
    child.destroy();  // the parent waits to be swept
    parent.promise().kind = wait_kind::sequence;
    return true;
  }
  child.promise().owner_engine = this;
  p->owner->may_have_sequences_ = true;
  running_sequence r{child, p->owner, p->slot, p->generation};
  r.parent = parent;
  sequences_.push_back(r);
  const size_t ci = sequences_.size() - 1;
  resume(ci);
  if (sequences_[ci].done && !sequences_[pi].stopped) return false;
  parent.promise().kind = wait_kind::sequence;
  return true;
}

bool sequence::awaiter::await_suspend(handle p) {
  parent = p;
  return p.promise().owner_engine->await_child(p, std::exchange(child, {}));
}

void engine::stop_sequences(behaviour& owner) {
  if (!owner.may_have_sequences_) return;
  owner.may_have_sequences_ = false;
  for (auto& r : sequences_)
    if (r.owner == &owner) r.stopped = true;
}

void engine::stop_sequence(sequence_id id) {
  if (!id) return;
  for (size_t i = 0; i < sequences_.size(); ++i)
    if (sequences_[i].id == id.value) return stop_entry(i);
}

// Children stand after their parents in the list.
void engine::stop_entry(size_t index) {
  sequences_[index].stopped = true;
  for (size_t j = index + 1; j < sequences_.size(); ++j)
    if (sequences_[j].parent == sequences_[index].h && !sequences_[j].stopped) stop_entry(j);
}

bool engine::sequence_running(sequence_id id) const {
  if (!id) return false;
  for (const auto& r : sequences_)
    if (r.id == id.value) return !r.stopped && !r.done;
  return false;
}

void engine::resume(size_t index) {
  auto h = sequences_[index].h;
  behaviour* owner = sequences_[index].owner;
  sequences_[index].running = true;
  h.promise().kind = wait_kind::none;
  const size_t outer = std::exchange(resuming_, index);
  h.resume();
  resuming_ = outer;
  // The vector may have grown during the resume; the entry is still at its index.
  running_sequence& x = sequences_[index];
  const auto& p = h.promise();
  x.running = false;
  x.done = h.done();
  x.kind = p.kind;
  x.until = p.until;
  x.frame = p.frame;
  if (x.parent) {
    if (x.done) child_ended(index);  // its exception goes to the parent
    return;
  }
  if (h.promise().error) log_sequence_error(*owner, std::exchange(h.promise().error, nullptr));
}

// A child has ended: its parent goes on now, unless it is the one running (the child ended at
// once inside the co_await) or it was stopped.
void engine::child_ended(size_t index) {
  const sequence::handle parent = sequences_[index].parent;
  std::exception_ptr error = std::exchange(sequences_[index].h.promise().error, nullptr);
  size_t pi = index;
  while (pi-- > 0 && sequences_[pi].h != parent) {}
  if (pi >= sequences_.size() || sequences_[pi].stopped) {
    if (error) log_sequence_error(*sequences_[index].owner, error);
    return;
  }
  parent.promise().child_error = error;
  if (!sequences_[pi].running) resume(pi);
}

void engine::log_sequence_error(behaviour& owner, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) { log_callback_exception(owner, "sequence", e.what()); } catch (...) {
    log_callback_exception(owner, "sequence", "unknown exception");
  }
}

void engine::resume_sequences(bool end_of_frame_pass) {
  size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    const running_sequence& r = sequences_[i];
    if (r.stopped || r.done) continue;
    bool ready = false;
    switch (r.kind) {
      case wait_kind::game_seconds:
        ready = !end_of_frame_pass && time_.time >= r.until - 1e-5 && r.frame < time_.frame_count;
        break;
      case wait_kind::real_seconds:
        ready = !end_of_frame_pass && time_.real_time_since_startup >= r.until - 1e-9;
        break;
      case wait_kind::next_frame: ready = !end_of_frame_pass && r.frame < time_.frame_count; break;
      case wait_kind::end_of_frame: ready = end_of_frame_pass; break;
      case wait_kind::sequence:  // goes on when its child ends
      case wait_kind::none: break;
    }
    if (ready) resume(i);
  }
  // Sweep finished and stopped sequences that are not running, children before the parents
  // awaiting them (a child's locals may refer to its parent's).
  bool any = false;
  for (size_t i = sequences_.size(); i-- > 0;) {
    running_sequence& r = sequences_[i];
    if (!r.running && (r.stopped || r.done)) {
      r.h.destroy();
      r.h = {};
      any = true;
    }
  }
  if (any)
    sequences_.erase(
        std::remove_if(sequences_.begin(), sequences_.end(), [](const running_sequence& r) { return !r.h; }),
        sequences_.end());
}

void* sequence::promise_type::operator new(std::size_t n) {
  engine* e = engine::active();
  return recycler::allocate(e ? e->memory() : nullptr, n);
}

void sequence::promise_type::operator delete(void* p) noexcept { recycler::release(p); }

void wait_seconds::await_suspend(sequence::handle h) const noexcept {
  auto& p = h.promise();
  p.kind = wait_kind::game_seconds;
  p.until = p.owner_engine->time().time + seconds;
  p.frame = p.owner_engine->time().frame_count;
}
void wait_real_seconds::await_suspend(sequence::handle h) const noexcept {
  auto& p = h.promise();
  p.kind = wait_kind::real_seconds;
  p.until = p.owner_engine->time().real_time_since_startup + seconds;
  p.frame = p.owner_engine->time().frame_count;
}
void next_frame::await_suspend(sequence::handle h) const noexcept {
  auto& p = h.promise();
  p.kind = wait_kind::next_frame;
  p.frame = p.owner_engine->time().frame_count;
}
void end_of_frame::await_suspend(sequence::handle h) const noexcept {
  auto& p = h.promise();
  p.kind = wait_kind::end_of_frame;
  p.frame = p.owner_engine->time().frame_count;
}

}  // namespace platform
