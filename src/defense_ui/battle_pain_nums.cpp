/*
 * Floats hits as numbers drawn from a pool. show_hit first offers a hit to merge, which also
 * clears spent entries out of shown_; failing that, take supplies an object from parked_, from the
 * template or, at the limit, from the oldest entry on screen. A finished number parks itself
 * through on_done, while its shown_ entry stays until the next merge.
 */
#include "defense_ui/battle_pain_nums.hpp"

#include <algorithm>
#include <cmath>

#include "defense_ui/battle_pain_num.hpp"
#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "platform/ui_text.hpp"
#include "save/game_settings.hpp"

using namespace platform;

namespace {
// The damage as the number shows it: whole points, at least 1 for any damage at all.
std::string pain_text(float amount) {
  // Rounds to the nearest whole: 2.5 gives 3, while 0.3 would give 0 and is lifted to 1.
  const long n = std::lround(amount);
  return std::to_string(amount > 0 && n < 1 ? 1 : n);
}
}  // namespace

void battle_pain_nums::awake() { show_pain_num = game_settings::load().show_pain_num; }

size_t battle_pain_nums::shown_count() const {
  // Parked numbers can still have entries here, so only active ones count.
  return static_cast<size_t>(std::count_if(shown_.begin(), shown_.end(), [](const shown_pain& s) {
    const game_object* n = s.number.get();
    return n && n->active_self();
  }));
}

void battle_pain_nums::show_hit(game_object& target, float amount, bool crit) {
  ++pain_num_count;
  // The hit is counted even when nothing is shown. merge has to run before take: it drops the
  // entries of parked numbers, which would otherwise look alive again once take reactivates the
  // object, leaving two entries for one number.
  if (!show_pain_num || amount <= 0 || merge(target, amount, crit)) return;
  game_object* g = take();
  if (!g) return;
  static constexpr float offsets[3] = {0, 0.6f, -0.6f};
  int32_t slot = 0;
  // The last match wins, so the slot follows the entry added latest for this target: 0, 1, 2, then
  // 0 again. Without a match it stays in the centre.
  for (const shown_pain& s : shown_)
    if (s.target.refers_to(&target)) slot = (s.slot + 1) % 3;
  if (auto* t = g->get_component<ui_text>()) t->text = pain_text(amount);
  if (auto* n = g->get_component<battle_pain_num>()) {
    // Set before show, which places the number at once using this offset.
    n->offset = {offsets[slot], 0};
    n->show(target, crit);
  }
  g->set_sibling_index(0);  // under every other widget of the battle screen
  shown_.push_back({&target, g, world().time().time, amount, crit, slot});
}

// A hit soon after the last one on the same target adds to that number, which rises afresh.
bool battle_pain_nums::merge(game_object& target, float amount, bool crit) {
  const double now = world().time().time;
  std::erase_if(shown_, [&](const shown_pain& s) {
    const game_object* n = s.number.get();
    return !s.target || !n || !n->active_self() || now - s.at > battle_pain_num::life_seconds;
  });
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
    // Each merge renews the entry's time, so the window slides: hits at 0, 0.2 and 0.4 seconds all
    // join one number.
    if (!it->target.refers_to(&target) || now - it->at > merge_seconds) continue;
    // Needs no null test, as the clearing above left only entries whose number is present and
    // active.
    game_object* g = it->number.get();
    // The total keeps its fractions: two hits of 1.4 show 1 and then 3, not 2.
    it->total += amount;
    it->crit = it->crit || crit;
    it->at = now;
    if (auto* t = g->get_component<ui_text>()) t->text = pain_text(it->total);
    if (auto* n = g->get_component<battle_pain_num>()) n->show(target, it->crit);
    return true;
  }
  return false;
}

game_object* battle_pain_nums::take() {
  while (!parked_.empty() && !parked_.front()) parked_.pop_front();
  if (!parked_.empty()) {
    game_object* g = parked_.front().get();
    parked_.pop_front();
    g->set_active(true);
    return g;
  }
  if (!pain_num_perfab) return nullptr;
  // At the limit nothing more is made; if oldest_shown finds no active number either, show_hit
  // drops the display of this hit.
  if (made_ >= most_pain_nums) return oldest_shown();
  ++made_;
  game_object* g = world().instantiate_in(*pain_num_perfab, owner());
  // Set once, when the number is made, and kept through every reuse. It holds an object_ref
  // instead of a bare pointer because the number may outlast this component; it then destroys
  // itself.
  if (auto* n = g->get_component<battle_pain_num>())
    n->on_done = [home = object_ref<battle_pain_nums>(this)](game_object& done) {
      battle_pain_nums* m = home.get();
      if (!m) return done.world().destroy(done);
      done.set_active(false);
      m->parked_.push_back(&done);
    };
  return g;
}

// The number shown longest ago leaves its target for the new hit.
game_object* battle_pain_nums::oldest_shown() {
  auto oldest = shown_.end();
  for (auto it = shown_.begin(); it != shown_.end(); ++it) {
    const game_object* n = it->number.get();
    // Compares times and not list places, since a merge renews the time but leaves the entry where
    // it is.
    if (n && n->active_self() && (oldest == shown_.end() || it->at < oldest->at)) oldest = it;
  }
  if (oldest == shown_.end()) return nullptr;
  game_object* g = oldest->number.get();
  // The old entry goes because show_hit adds a new one for the same object; g is read first, as
  // erasing invalidates the iterator.
  shown_.erase(oldest);
  return g;
}

void battle_pain_nums::reflect(reflector& r) {
  r.field("pain_num_perfab", pain_num_perfab);
  r.field("show_pain_num", show_pain_num);
  r.field("pain_num_count", pain_num_count, {0, 1000000000});
  r.shown("shown_count", static_cast<int32_t>(shown_count()));
}
