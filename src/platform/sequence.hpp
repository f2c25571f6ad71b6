#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

class engine;

enum class wait_kind { none, game_seconds, real_seconds, next_frame, end_of_frame };

// A timed sequence: a coroutine owned by a behaviour and resumed by the engine. It stops when its
// object is deactivated or destroyed.
class sequence {
 public:
  struct promise_type {
    engine* owner_engine = nullptr;
    wait_kind kind = wait_kind::none;
    double until = 0;   // game or real time at which the wait ends
    int64_t frame = 0;  // frame in which the wait started
    std::exception_ptr error;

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
