/*
 * Hands the component's field values to the world's navmesh builder when start() runs; they are
 * copied once there, so the mesh doesn't follow a field changed afterwards.
 */
#include "scenes/battlefield_nav.hpp"

#include "platform/engine.hpp"
#include "platform/nav_world.hpp"
#include "platform/reflector.hpp"

void battlefield_nav::start() {
  platform::nav_mesh_def d;
  d.min = field_min;
  d.max = field_max;
  d.agent_radius = agent_radius;
  d.obstacle_layer = obstacle_layer;
  d.max_agents = max_agents;
  world().nav().build(d);
}

void battlefield_nav::reflect(platform::reflector& r) {
  r.field("field_min", field_min);
  r.field("field_max", field_max);
  r.field("agent_radius", agent_radius);
  r.field("obstacle_layer", obstacle_layer, {0, 31});
  r.field("max_agents", max_agents, {1, 4096});
}
