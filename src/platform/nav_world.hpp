#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math.hpp"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
struct dtCrowdAgentParams;

namespace platform {

class engine;
class nav_agent;

// How hard agents work at not bumping into each other. `none` keeps only the push apart of agents
// that come too close (the cheapest); the others sample ever more velocities ahead of each step.
enum class nav_avoidance { none, low, medium, high };

// What a scene with navigation says about its battlefield; passed to nav_world::build.
struct nav_mesh_def {
  vec2 min{-20, -10};         // lower-left corner of the walkable field (world units)
  vec2 max{20, 10};           // upper-right corner of the walkable field (world units)
  float agent_radius = 0.4f;  // radius of every agent; walls and edges keep this clear (world units)
  int obstacle_layer = 8;     // colliders on this layer are cut out of the field
  int max_agents = 256;       // agents the crowd holds at once: the largest wave and its foes
  float cell_size = 0.1f;     // grain the field is traced at (world units); finer builds slower
  nav_avoidance avoidance = nav_avoidance::none;  // steering quality of every agent
};

// Where an agent stands with the crowd.
enum class nav_agent_state {
  waiting,   // no navmesh yet (or the component is inactive): the agent waits for one
  walking,   // in the crowd
  refused,   // the crowd was full when it came: it stands
  off_mesh,  // no walkable point anywhere near it: it stands
};

// The navmesh of a battlefield and the crowd of agents walking it. Owned by the engine beside the
// physics world; nothing exists (and the fixed step does nothing here) until a scene builds it.
// One fixed step: every fixed_update, then step() (bodies to agents, the crowd's update, agents'
// velocities to the bodies of moving agents), then the physics step.
class nav_world {
 public:
  explicit nav_world(engine& e);
  ~nav_world();
  nav_world(const nav_world&) = delete;
  nav_world& operator=(const nav_world&) = delete;

  // Traces the field minus the obstacle layer's colliders as they stand now and makes the crowd.
  // Building again replaces the mesh; agents already walking are put back where their bodies are.
  // Returns false (and logs why) when no mesh could be made; the world is then left without one.
  bool build(const nav_mesh_def& def);
  // Drops the mesh and the crowd (a scene load does it); live agents wait for the next build.
  void clear();
  bool built() const { return crowd_ != nullptr; }
  const nav_mesh_def& def() const { return def_; }

  // The walkable point nearest to p (searched over the whole field), or none without a mesh.
  std::optional<vec2> nearest_point(vec2 p) const;
  // Whether p lies on the walkable part of the field.
  bool walkable(vec2 p) const;

  void step(float dt);

  // Figures for tests and benchmarks.
  int agent_count() const { return active_agents_; }
  int polygon_count() const { return polygons_; }
  int64_t move_requests() const { return move_requests_; }  // paths asked of the crowd so far
  double last_crowd_seconds() const { return last_crowd_seconds_; }
  double total_crowd_seconds() const { return total_crowd_seconds_; }
  double last_step_seconds() const { return last_step_seconds_; }
  double total_step_seconds() const { return total_step_seconds_; }

  // The crowd's view of an agent (its body's position and zero velocity when not in the crowd).
  vec2 agent_position(const nav_agent& a) const;
  vec2 agent_velocity(const nav_agent& a) const;

  // Agents come and go through these (nav_agent's enable and disable).
  void pend(nav_agent& a);
  void remove(nav_agent& a);

 private:
  struct pending_agent {
    nav_agent* a;
    uint32_t slot, generation;
  };
  bool trace(const nav_mesh_def& def);
  bool make_crowd(const nav_mesh_def& def);
  void bring_up_pending();
  void bring_up(nav_agent& a);
  bool add_to_crowd(nav_agent& a, const float* at);
  void drop_from_crowd(nav_agent& a);
  void sync_in(nav_agent& a);
  void request_goal(nav_agent& a);
  void sync_out(nav_agent& a, float dt);
  void put_back(nav_agent& a);
  // The nearest walkable point within half_extents of p (Detour coordinates in out).
  bool snap(vec2 p, const float* half_extents, float* out, unsigned int* ref) const;
  bool snap_anywhere(vec2 p, float* out, unsigned int* ref) const;
  void fill_params(const nav_agent& a, dtCrowdAgentParams& p) const;

  engine& engine_;
  nav_mesh_def def_;
  struct mesh_deleter {
    void operator()(dtNavMesh* m) const;
  };
  struct query_deleter {
    void operator()(dtNavMeshQuery* q) const;
  };
  struct crowd_deleter {
    void operator()(dtCrowd* c) const;
  };
  std::unique_ptr<dtNavMesh, mesh_deleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, query_deleter> query_;
  std::unique_ptr<dtCrowd, crowd_deleter> crowd_;
  std::vector<nav_agent*> by_index_;  // crowd index -> agent (null for a free index)
  std::vector<nav_agent*> standing_;  // refused or off the mesh: their bodies are held still
  std::vector<pending_agent> pending_;
  std::vector<pending_agent> bringing_up_;  // the batch bring_up_pending is working through
  std::vector<nav_agent*> jumped_;          // bodies found far from their agents this step
  int active_agents_ = 0;
  int polygons_ = 0;
  int64_t move_requests_ = 0;
  double last_crowd_seconds_ = 0, total_crowd_seconds_ = 0;
  double last_step_seconds_ = 0, total_step_seconds_ = 0;
};

}  // namespace platform
