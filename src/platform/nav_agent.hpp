#pragma once
#include "platform/behaviour.hpp"
#include "platform/math.hpp"
#include "platform/nav_world.hpp"

namespace platform {

class rigidbody2d;

// A walker of the engine's navmesh crowd. Each fixed step the crowd takes the position of the
// object's body (or of the object, without a body), steers round walls and other agents towards the
// destination and gives the body its velocity. With can_move cleared the agent stops at once and
// leaves the body alone (a knock-back slides it); set again, the agent starts from where the body
// is and asks for its path anew.
class nav_agent : public behaviour {
 public:
  vec2 destination{};              // where the agent walks to (world units), once has_destination is set
  bool has_destination = false;    // without one the agent stands
  float max_speed = 3.5f;          // top speed (world units per second)
  float acceleration = 20.0f;      // how quickly it changes velocity (world units per second, per second)
  float stopping_distance = 0.1f;  // this close to the destination it stands (world units)
  bool can_move = true;            // cleared: stops at once and leaves its body to others

  // Walks to p. A path is asked for only when p is more than replan_distance from the goal of the
  // last request: asking every step would flood the crowd's path queue.
  void set_destination(vec2 p);
  void clear_destination() { has_destination = false; }
  static constexpr float replan_distance = 0.5f;

  nav_agent_state state() const { return state_; }
  bool in_crowd() const { return index_ >= 0; }
  // The crowd's position and velocity of the agent (zero velocity while it stands or is stopped).
  vec2 position() const;
  vec2 velocity() const;
  // Standing at its destination (as near as the walkable field lets it come).
  bool arrived() const { return arrived_; }

  const char* type_name() const override { return "nav_agent"; }
  void reflect(reflector& r) override;
  void on_enable() override;
  void on_disable() override;

 private:
  friend class nav_world;
  // Where the object is as the crowd sees it: its body's position, else its own.
  vec2 body_position() const;
  int index_ = -1;  // in the crowd
  nav_agent_state state_ = nav_agent_state::waiting;
  rigidbody2d* body_ = nullptr;  // the object's body, looked up afresh at each step
  bool moving_ = false;          // can_move as the crowd last acted on it
  bool requested_ = false;       // a path to requested_for_ was asked for since the last stop
  bool arrived_ = false;
  vec2 requested_for_{};  // the destination of the last request
  vec2 goal_{};           // that destination moved onto the walkable field
  vec2 synced_from_{};    // where the body stood when this step's sync took its position
  float applied_speed_ = 0, applied_acceleration_ = 0;
};

}  // namespace platform
