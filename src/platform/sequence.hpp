#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

class engine;

// `sequence` stands for a sequence awaiting another (its child) to end.
enum class wait_kind { none, game_seconds, real_seconds, next_frame, end_of_frame, sequence };

// Names a sequence started by behaviour::start_sequence, to stop it or ask whether it still runs.
struct sequence_id {
  uint64_t value = 0;  // 0: none (the sequence was not started)
  explicit operator bool() const { return value != 0; }
  bool operator==(const sequence_id&) const = default;
};

// A timed sequence: a coroutine owned by a behaviour and resumed by the engine. It stops when its
// object is deactivated or destroyed.
//
// A sequence may await another one, which then runs as its child, for the phases of a skill:
//   sequence dash() { co_await wait_seconds{0.2f}; }
//   sequence skill() { co_await dash(); co_await wait_seconds{1}; }
// The child runs at once up to its first wait and belongs to the parent's behaviour; the parent
// goes on in the same pass in which the child ends, and an exception the child lets out comes out
// of the co_await. Stopping the parent (its owner deactivated or destroyed, stop_sequence) stops
// the child with it.
class sequence {
 public:
  struct promise_type {
    engine* owner_engine = nullptr;
    wait_kind kind = wait_kind::none;
    double until = 0;   // game or real time at which the wait ends
    int64_t frame = 0;  // frame in which the wait started
    std::exception_ptr error;
    std::exception_ptr child_error;  // what the awaited child let out, thrown by the co_await

    sequence get_return_object() { return sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
    // Frames live in memory the active engine recycles: bump pauses and returns start every step.
    static void* operator new(std::size_t n);
    static void operator delete(void* p) noexcept;
  };
  using handle = std::coroutine_handle<promise_type>;

  sequence() = default;
  explicit sequence(handle h) : h_(h) {}
  sequence(sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  sequence& operator=(sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  sequence(const sequence&) = delete;
  ~sequence() {
    if (h_) h_.destroy();
  }
  handle release() { return std::exchange(h_, {}); }

  // What `co_await child` gives the parent; the engine runs the child.
  struct awaiter {
    handle child;
    handle parent{};
    awaiter(handle c) : child(c) {}
    awaiter(const awaiter&) = delete;
    awaiter& operator=(const awaiter&) = delete;
    ~awaiter() {
      if (child) child.destroy();
    }
    bool await_ready() const noexcept { return !child; }
    // Suspends the parent unless the child ended at once.
    bool await_suspend(handle p);
    void await_resume() const {
      if (!parent) return;
      if (auto e = std::exchange(parent.promise().child_error, nullptr)) std::rethrow_exception(e);
    }
  };
  // Awaiting a sequence hands it over: one kept in a variable is used up by it as well.
  awaiter operator co_await() && noexcept { return awaiter(release()); }
  awaiter operator co_await() & noexcept { return awaiter(release()); }

 private:
  handle h_;
};

// Awaitables. Each records its wait on the promise; the engine decides when to resume.
struct wait_seconds {
  float seconds;  // game time; stands still while the game-speed factor is 0
  bool await_ready() const noexcept { return false; }
  void await_suspend(sequence::handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct wait_real_seconds {
  float seconds;  // real time, runs on during pauses
  bool await_ready() const noexcept { return false; }
  void await_suspend(sequence::handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct next_frame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(sequence::handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct end_of_frame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(sequence::handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace platform
