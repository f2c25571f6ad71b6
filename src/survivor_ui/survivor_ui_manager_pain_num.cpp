#include "survivor_ui/survivor_ui_manager.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/sprite_renderer.hpp"
#include "survivor/survivor_pain_num.hpp"

using namespace platform;

// Floating damage numbers and the hit flash.

void survivor_ui_manager::pain_num_creat(game_object& target, int32_t pain, bool is_crit) {
  // A hit worth less than a whole point counts where it is dealt, but a "0" tells the player nothing.
  if (pain == 0) return;
  ++pain_num_count;
  if (last_pain_nums.size() < kept_pain_nums) {
    last_pain_nums.push_back({&target, pain, is_crit});
  } else {
    // Full: the oldest leaves, shifting in place, so the list's storage is never given back and
    // taken again (a queue of this kind would do both every few numbers).
    std::move(last_pain_nums.begin() + 1, last_pain_nums.end(), last_pain_nums.begin());
    last_pain_nums.back() = {&target, pain, is_crit};
    while (last_pain_nums.size() > kept_pain_nums) last_pain_nums.pop_front();
  }
  flash(target);
  if (!show_pain_num || merge_pain_num(target, pain, is_crit)) return;
  game_object* g = take_pain_num();
  if (!g) return;
  // Beside the last number on this target: centre, right, left in turn.
  static constexpr float offsets[3] = {0, 0.45f, -0.45f};
  int32_t slot = 0;
  for (const shown_pain& s : shown_pains_)
    if (s.target.refers_to(&target)) slot = (s.slot + 1) % 3;
  if (auto* t = g->get_component<ui_text>()) t->text = std::to_string(pain);
  if (auto* n = g->get_component<survivor_pain_num>()) {
    n->offset = {offsets[slot], 0};
    n->show(target, is_crit);
  }
  shown_pains_.push_back({&target, g, world().time().time, pain, is_crit, slot});
}

// A hit soon after the last one on the same target adds to that number, which starts its rise again.
bool survivor_ui_manager::merge_pain_num(game_object& target, int32_t pain, bool is_crit) {
  const double now = world().time().time;
  // The list changes only as time passes or a number is shown or parked: a stream of hits in one
  // step sweeps it once. (A target that dies in between matches no hit until then.)
  if (now != swept_at_ || pain_num_moves_ != swept_moves_) {
    std::erase_if(shown_pains_, [&](const shown_pain& s) {
      game_object* n = s.number.get();
      return !s.target || !n || !n->active_self() || now - s.at > survivor_pain_num::life_seconds;
    });
    swept_at_ = now;
    swept_moves_ = pain_num_moves_;
  }
  for (auto it = shown_pains_.rbegin(); it != shown_pains_.rend(); ++it) {
    if (!it->target.refers_to(&target) || now - it->at > pain_merge_seconds) continue;
    game_object* g = it->number.get();
    it->total += pain;
    it->is_crit = it->is_crit || is_crit;
    it->at = now;
    if (auto* t = g->get_component<ui_text>()) t->text = std::to_string(it->total);
    if (auto* n = g->get_component<survivor_pain_num>()) n->show(target, it->is_crit);
    return true;
  }
  return false;
}

// A short white flash on whatever was hit; only the drawing reads it.
void survivor_ui_manager::flash(game_object& target) {
  auto* s = target.get_component<sprite_renderer>();
  if (!s) s = target.get_component_in_children<sprite_renderer>();
  if (s) s->flash_until = world().time().time + hit_flash_seconds;
}

// A number that has done its half second is parked under the HUD and shown again later, so a
// stream of hits makes no objects.
game_object* survivor_ui_manager::take_pain_num() {
  while (!parked_pain_nums.empty() && !parked_pain_nums.front()) parked_pain_nums.pop_front();
  ++pain_num_moves_;
  if (!parked_pain_nums.empty()) {
    game_object* g = parked_pain_nums.front().get();
    parked_pain_nums.pop_front();
    g->set_active(true);
    return g;
  }
  if (!pain_num_text) return nullptr;
  if (pain_nums_made_ >= most_pain_nums) return oldest_shown_pain_num();
  // Each number made has its parking slot from the start: a burst of numbers ending together does
  // not grow the queue mid-run.
  parked_pain_nums.reserve(++pain_nums_made_);
  game_object* g = world().instantiate_in(*pain_num_text, owner());
  if (auto* n = g->get_component<survivor_pain_num>())
    n->on_done = [home = object_ref<survivor_ui_manager>(this)](game_object& done) {
      survivor_ui_manager* m = home.get();
      if (!m) return done.world().destroy(done);
      // Parked ones wait behind the HUD's other children; shown ones stay first.
      done.set_active(false);
      done.set_as_last_sibling();
      m->parked_pain_nums.push_back(&done);
      ++m->pain_num_moves_;
    };
  return g;
}

// The number shown longest ago leaves its target for the new hit (none while every number is
// between its end and its parking).
game_object* survivor_ui_manager::oldest_shown_pain_num() {
  auto oldest = shown_pains_.end();
  for (auto it = shown_pains_.begin(); it != shown_pains_.end(); ++it) {
    game_object* n = it->number.get();
    if (n && n->active_self() && (oldest == shown_pains_.end() || it->at < oldest->at)) oldest = it;
  }
  if (oldest == shown_pains_.end()) return nullptr;
  game_object* g = oldest->number.get();
  shown_pains_.erase(oldest);
  return g;
}
