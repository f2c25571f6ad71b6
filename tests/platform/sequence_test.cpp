// Sequences awaiting sequences: the multi-phase skills and knock-backs of the game are built so.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "platform/log.hpp"

using namespace platform;

namespace {

// Each note carries the frame it was written in.
struct skill_user : behaviour {
  std::vector<std::string> notes;
  void note(const std::string& s) { notes.push_back(s + "@" + std::to_string(world().time().frame_count)); }
  sequence phase(std::string name, float seconds) {
    note(name + "+");
    co_await wait_seconds{seconds};
    note(name + "-");
  }
  sequence instant(std::string name) {
    note(name);
    co_return;
  }
  sequence nested() {
    note("outer+");
    co_await phase("inner", 0.04f);
    note("outer-");
  }
  sequence skill() {
    note("skill+");
    co_await phase("dash", 0.1f);
    co_await instant("hit");
    sequence kept = nested();
    co_await kept;
    note("skill-");
  }
  sequence fails(bool at_once) {
    if (!at_once) co_await next_frame{};
    throw std::runtime_error("bad phase");
  }
  sequence catches(bool at_once) {
    try {
      co_await fails(at_once);
      note("not here");
    } catch (const std::runtime_error& e) { note(std::string("caught ") + e.what()); }
  }
  sequence lets_through(bool at_once) {
    co_await fails(at_once);
    note("not here");
  }
};

}  // namespace

// A child runs at once up to its first wait, and the parent goes on in the very pass in which the
// child ends, so phases line up with the frames as one long sequence would.
TEST_F(engine_fixture, a_sequence_awaits_its_children_phase_after_phase) {
  auto& u = world.create_object("hero").add_component<skill_user>();
  const sequence_id id = u.start_sequence(u.skill());
  EXPECT_TRUE(u.sequence_running(id));
  EXPECT_EQ(u.notes, (std::vector<std::string>{"skill+@0", "dash+@0"}));
  frames(4);
  EXPECT_EQ(u.notes.size(), 2u);
  frames(1);
  EXPECT_EQ(u.notes, (std::vector<std::string>{"skill+@0", "dash+@0", "dash-@5", "hit@5", "outer+@5", "inner+@5"}));
  frames(2);
  EXPECT_EQ(u.notes.back(), "skill-@7");
  EXPECT_EQ(u.notes.size(), 9u);
  EXPECT_FALSE(u.sequence_running(id));
  frames(1);
  EXPECT_EQ(world.running_sequences(), 0u);
}

// Whatever stops a parent stops the children it awaits, at any depth; stopping one sequence by
// its id leaves the behaviour's others running.
TEST_F(engine_fixture, stopping_a_parent_stops_the_children_it_awaits) {
  enum class how { deactivate, destroy, stop_it, stop_all };
  for (how h : {how::deactivate, how::destroy, how::stop_it, how::stop_all})
    for (int at : {2, 6}) {  // in the child's wait; in the grandchild's
      SCOPED_TRACE(std::to_string(static_cast<int>(h)) + " at frame " + std::to_string(at));
      const int64_t f0 = world.time().frame_count;
      auto& u = world.create_object("hero").add_component<skill_user>();
      const sequence_id id = u.start_sequence(u.skill());
      u.start_sequence(u.phase("other", 0.3f));
      frames(at);
      const size_t before = u.notes.size();
      if (h == how::deactivate) u.owner().set_active(false);
      if (h == how::destroy) world.destroy(u.owner());
      if (h == how::stop_it) u.stop_sequence(id);
      if (h == how::stop_all) u.stop_all_sequences();
      if (h == how::destroy) {
        frames(2);  // the destroy comes at the end of the frame, the sweep at the next
        EXPECT_EQ(world.running_sequences(), 0u);
        continue;
      }
      frames(1);
      EXPECT_FALSE(u.sequence_running(id));
      frames(20);
      std::vector<std::string> later(u.notes.begin() + static_cast<long>(before), u.notes.end());
      if (h == how::stop_it) EXPECT_EQ(later, std::vector<std::string>{"other-@" + std::to_string(f0 + 15)});
      else EXPECT_TRUE(later.empty()) << later.front();
      EXPECT_EQ(world.running_sequences(), 0u);
      world.destroy(u.owner());
      frames(1);
    }
}

// What a child lets out comes out of the parent's co_await, whether the child failed at once or
// after a wait; not caught there, it is logged once and the parent ends with it.
TEST_F(engine_fixture, a_childs_exception_reaches_its_parent) {
  for (bool at_once : {true, false}) {
    SCOPED_TRACE(at_once ? "at once" : "after a wait");
    const int64_t f0 = world.time().frame_count;
    auto& u = world.create_object("hero").add_component<skill_user>();
    const int errors = log::error_count();
    u.start_sequence(u.catches(at_once));
    frames(2);
    EXPECT_EQ(u.notes, std::vector<std::string>{"caught bad phase@" + std::to_string(at_once ? f0 : f0 + 1)});
    EXPECT_EQ(log::error_count(), errors);
    u.start_sequence(u.lets_through(at_once));
    frames(2);
    EXPECT_EQ(u.notes.size(), 1u);
    EXPECT_EQ(log::error_count(), errors + 1);
    EXPECT_EQ(world.running_sequences(), 0u);
    world.destroy(u.owner());
    frames(1);
  }
}
