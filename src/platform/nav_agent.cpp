/*
 * Holds what a walker wants and leaves the walking to nav_world, from which position and velocity
 * are read back. set_destination() only records the goal; the world's step compares it with the
 * last request and decides whether to ask for a new path.
 */
#include "platform/nav_agent.hpp"

#include <cstdio>

#include "platform/engine.hpp"
#include "platform/reflector.hpp"
#include "platform/rigidbody2d.hpp"

namespace platform {

void nav_agent::set_destination(vec2 p) {
  destination = p;
  has_destination = true;
}

// body_ stays null until nav_world looks it up, and the object's own position is used meanwhile.
vec2 nav_agent::body_position() const {
  if (body_) return body_->position();
  return owner().position().xy();
}

vec2 nav_agent::position() const { return world().nav().agent_position(*this); }

vec2 nav_agent::velocity() const { return world().nav().agent_velocity(*this); }

// Only queued here: the agent joins the crowd at the next step or build, once there is a mesh.
void nav_agent::on_enable() { world().nav().pend(*this); }

void nav_agent::on_disable() { world().nav().remove(*this); }

namespace {
const char* state_name(nav_agent_state s) {
  switch (s) {
    case nav_agent_state::waiting: return "waiting";
    case nav_agent_state::walking: return "walking";
    case nav_agent_state::refused: return "refused";
    case nav_agent_state::off_mesh: return "off_mesh";
  }
  return "";
}
}  // namespace

void nav_agent::reflect(reflector& r) {
  r.field("destination", destination);
  r.field("has_destination", has_destination);
  r.field("max_speed", max_speed);
  r.field("acceleration", acceleration);
  r.field("stopping_distance", stopping_distance);
  r.field("can_move", can_move);
  r.shown("state", std::string(state_name(state_)));
  r.shown("arrived", arrived_);
  r.shown("velocity", velocity());
}

}  // namespace platform
