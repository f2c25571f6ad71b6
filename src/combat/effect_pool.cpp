/*
 * Recycles effect objects: show takes a hidden one from its template's stock, or makes one when
 * none is left, and records its end time; update later hides it and returns it to that stock.
 * Stocks are told apart by template address, so a template must outlive its use here. The static
 * show reaches the pool through instance, and falls back to timed destruction when there is none.
 */
#include "combat/effect_pool.hpp"

#include "combat/battle_port.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/reflector.hpp"

using namespace platform;

effect_pool* effect_pool::instance = nullptr;

void effect_pool::awake() {
  instance = this;
  shown_.reserve(256);
}

void effect_pool::start() {
  // Counts on from what is already hidden: with 6 in stock, 250 more are made to reach 256.
  if (const object_template* t = battle_port::current().impact_template())
    for (auto i = static_cast<int32_t>(stock_of(*t).hidden.size()); i < impacts_up_front; ++i)
      put_back(*t, *world().instantiate(*t, {}, 0));
}

void effect_pool::on_destroy() {
  // Another pool may have replaced instance in its own awake; the check keeps this one's end from
  // clearing that.
  if (instance == this) instance = nullptr;
}

effect_pool::stock& effect_pool::stock_of(const object_template& t) {
  for (stock& s : stocks_)
    if (s.from == &t) return s;
  // Growing stocks_ can invalidate references returned earlier, so callers use theirs at once and
  // keep none.
  stocks_.push_back({&t, {}});
  stocks_.back().hidden.reserve(static_cast<size_t>(impacts_up_front));
  return stocks_.back();
}

int32_t effect_pool::stock_count() const {
  size_t n = 0;
  for (const stock& s : stocks_) n += s.hidden.size();
  return static_cast<int32_t>(n);
}

game_object& effect_pool::take(const object_template& t) {
  auto& hidden = stock_of(t).hidden;
  while (!hidden.empty()) {
    game_object* g = hidden.back().get();
    hidden.pop_back();
    if (g && !g->destroy_pending()) return *g;  // one destroyed meanwhile (a scene load) is passed by
  }
  return *world().instantiate(t, {}, 0);
}

void effect_pool::put_back(const object_template& t, game_object& g) {
  g.set_active(false);
  g.set_parent(&owner(), false);
  stock_of(t).hidden.emplace_back(&g);
}

game_object& effect_pool::show(engine& w, const object_template& t, vec3 at, float seconds, game_object* parent) {
  if (!instance) {
    game_object* g = parent ? w.instantiate_in(t, *parent) : w.instantiate(t, at, 0);
    w.destroy(*g, seconds);
    return *g;
  }
  game_object& g = instance->take(t);
  g.set_parent(parent, false);
  if (parent) {
    g.set_local_position({});
    g.set_local_rotation(0);
  } else {
    g.set_position(at);
    g.set_rotation(0);
  }
  g.set_active(true);
  instance->shown_.push_back({&g, &t, w.time().time + seconds});
  return g;
}

// Effects whose time is up go back to their stock; one whose parent went with it is gone.
void effect_pool::update() {
  const double now = world().time().time;
  size_t kept = 0;
  // Compacts in place: kept never passes i, so no unread entry is overwritten. With A, B, C shown
  // and only B expired, C moves to slot 1 and the size becomes 2.
  for (size_t i = 0; i < shown_.size(); ++i) {
    shown_effect& s = shown_[i];
    game_object* g = s.effect.get();
    if (!g || g->destroy_pending()) continue;
    if (s.until <= now + 1e-5) put_back(*s.from, *g);
    else shown_[kept++] = s;
  }
  shown_.resize(kept);
}

void effect_pool::reflect(reflector& r) {
  r.field("instance", instance);
  r.field("impacts_up_front", impacts_up_front, {0, 4096});
  r.shown("shown", shown_count());
  r.shown("stock", stock_count());
}
