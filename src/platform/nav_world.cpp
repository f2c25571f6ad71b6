#include "platform/nav_world.hpp"

#include <box2d/box2d.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/collider2d.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/nav_agent.hpp"
#include "platform/physics_world.hpp"
#include "platform/rigidbody2d.hpp"

// The field is flat: world (x, y) is Detour's (x, 0, y). Detour works in its xz plane only, so the
// mirror this makes does not matter as long as every conversion goes through here.
namespace platform {
namespace {

constexpr float ground_below = -1, ground_above = 1;  // the height band the field is traced in
constexpr unsigned short walk_flag = 1;               // every polygon is walkable ground
// A body found farther than this from its agent after the sync was put there (a teleport, a
// knock-back across a wall): the agent is taken out and put back at the body.
constexpr float jump_distance = 1.0f;
constexpr int query_nodes = 512;

void to_detour(vec2 p, float* out, float height = 0) {
  out[0] = p.x;
  out[1] = height;
  out[2] = p.y;
}
vec2 from_detour(const float* v) { return {v[0], v[2]}; }

using clock_type = std::chrono::steady_clock;
double seconds_since(clock_type::time_point t0) {
  return std::chrono::duration<double>(clock_type::now() - t0).count();
}

// Recast's intermediate products, freed when the trace ends.
struct trace_parts {
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* open = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polys = rcAllocPolyMesh();
  ~trace_parts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(open);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
  }
};

// Cuts one obstacle collider out of the field, with the shape Box2D gives it.
void mark_obstacle(rcContext& ctx, const b2Fixture& f, rcCompactHeightfield& open) {
  const b2Transform& xf = f.GetBody()->GetTransform();
  const b2Shape* shape = f.GetShape();
  if (shape->GetType() == b2Shape::e_circle) {
    auto* c = static_cast<const b2CircleShape*>(shape);
    b2Vec2 p = b2Mul(xf, c->m_p);
    float at[3] = {p.x, ground_below, p.y};
    rcMarkCylinderArea(&ctx, at, c->m_radius, ground_above - ground_below, RC_NULL_AREA, open);
  } else if (shape->GetType() == b2Shape::e_polygon) {
    auto* poly = static_cast<const b2PolygonShape*>(shape);
    float verts[3 * b2_maxPolygonVertices];
    for (int i = 0; i < poly->m_count; ++i) {
      b2Vec2 v = b2Mul(xf, poly->m_vertices[i]);
      to_detour({v.x, v.y}, verts + 3 * i);
    }
    rcMarkConvexPolyArea(&ctx, verts, poly->m_count, ground_below, ground_above, RC_NULL_AREA, open);
  }
}

// Every object from o up to its root is switched on (so o is inactive only because it is not awake).
bool active_up_the_tree(const game_object& o) {
  for (const game_object* p = &o; p; p = p->parent())
    if (!p->active_self()) return false;
  return true;
}

const char* def_fault(const nav_mesh_def& d) {
  if (!(d.max.x > d.min.x) || !(d.max.y > d.min.y)) return "the field's max corner is not above and right of min";
  if (!(d.agent_radius > 0)) return "agent_radius must be above 0";
  if (!(d.cell_size > 0)) return "cell_size must be above 0";
  if (d.max_agents < 1) return "max_agents must be at least 1";
  if (d.obstacle_layer < 0 || d.obstacle_layer > 31) return "obstacle_layer must be 0..31";
  // Detour keeps vertices as 16-bit cell numbers.
  if ((d.max.x - d.min.x) / d.cell_size > 60000 || (d.max.y - d.min.y) / d.cell_size > 60000)
    return "the field is too many cells across (raise cell_size)";
  return nullptr;
}

}  // namespace

void nav_world::mesh_deleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void nav_world::query_deleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void nav_world::crowd_deleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

nav_world::nav_world(engine& e) : engine_(e) {}

nav_world::~nav_world() { clear(); }

// ---- the mesh ----

bool nav_world::build(const nav_mesh_def& def) {
  clear();
  if (const char* fault = def_fault(def)) {
    log::error(std::string("nav: no navmesh: ") + fault);
    return false;
  }
  def_ = def;
  auto t0 = clock_type::now();
  if (!trace(def) || !make_crowd(def)) {
    clear();
    return false;
  }
  log::info("nav: navmesh of " + std::to_string(polygons_) + " polygons built in " +
            std::to_string(static_cast<int>(seconds_since(t0) * 1000)) + " ms");
  bring_up_pending();
  return true;
}

bool nav_world::trace(const nav_mesh_def& def) {
  rcContext ctx(false);
  rcConfig c{};
  c.cs = def.cell_size;
  c.ch = 0.1f;
  c.walkableSlopeAngle = 45;
  c.walkableHeight = 20;
  c.walkableClimb = 2;
  c.walkableRadius = static_cast<int>(std::ceil(def.agent_radius / c.cs));
  c.maxEdgeLen = static_cast<int>(12 / c.cs);
  c.maxSimplificationError = 1.3f;
  // Islands smaller than 0.64 square units are dropped; regions under 4 are merged into neighbours.
  c.minRegionArea = std::max(1, static_cast<int>(0.64f / (c.cs * c.cs)));
  c.mergeRegionArea = std::max(1, static_cast<int>(4.0f / (c.cs * c.cs)));
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  const float bmin[3] = {def.min.x, ground_below, def.min.y};
  const float bmax[3] = {def.max.x, ground_above, def.max.y};
  rcVcopy(c.bmin, bmin);
  rcVcopy(c.bmax, bmax);
  rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);

  trace_parts parts;
  auto fail = [](const char* stage) {
    log::error(std::string("nav: no navmesh: ") + stage + " failed");
    return false;
  };
  if (!parts.solid || !parts.open || !parts.contours || !parts.polys) return fail("allocation");
  if (!rcCreateHeightfield(&ctx, *parts.solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch))
    return fail("the heightfield");
  // Two ground triangles marked walkable outright: no slope test, so their winding does not matter.
  const float ground[] = {def.min.x, 0, def.min.y, def.max.x, 0, def.min.y,
                          def.max.x, 0, def.max.y, def.min.x, 0, def.max.y};
  const int tris[] = {0, 2, 1, 0, 3, 2};
  const unsigned char areas[] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
  if (!rcRasterizeTriangles(&ctx, ground, 4, tris, areas, 2, *parts.solid, c.walkableClimb)) return fail("the ground");
  if (!rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *parts.solid, *parts.open))
    return fail("the open field");
  // Obstacles are cut out before the erosion, so they get the agents' clearance too.
  engine_.physics().sync();
  int asleep = 0;  // obstacles of a scene still being built: they are not in the world yet
  engine_.each_component<collider2d>(
      [&](collider2d& col) {
        if (col.owner().layer != def.obstacle_layer || !col.enabled()) return;
        if (col.is_active_and_enabled() && col.fixture()) mark_obstacle(ctx, *col.fixture(), *parts.open);
        else if (!col.owner().active_in_hierarchy() && active_up_the_tree(col.owner())) ++asleep;
      },
      true);
  if (asleep > 0)
    log::warning("nav: " + std::to_string(asleep) +
                 " obstacles are not awake yet and stay walkable: build the navmesh once the scene is up "
                 "(from a start(), say)");
  if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *parts.open)) return fail("the erosion");
  if (!rcBuildDistanceField(&ctx, *parts.open)) return fail("the distance field");
  if (!rcBuildRegions(&ctx, *parts.open, 0, c.minRegionArea, c.mergeRegionArea)) return fail("the regions");
  if (!rcBuildContours(&ctx, *parts.open, c.maxSimplificationError, c.maxEdgeLen, *parts.contours))
    return fail("the contours");
  if (!rcBuildPolyMesh(&ctx, *parts.contours, c.maxVertsPerPoly, *parts.polys)) return fail("the polygons");
  rcPolyMesh& pm = *parts.polys;
  if (pm.npolys == 0) return fail("finding walkable ground (obstacles cover the field)");
  // Recast leaves the flags 0, which no query filter lets through.
  for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = walk_flag;

  dtNavMeshCreateParams p{};
  p.verts = pm.verts;
  p.vertCount = pm.nverts;
  p.polys = pm.polys;
  p.polyAreas = pm.areas;
  p.polyFlags = pm.flags;
  p.polyCount = pm.npolys;
  p.nvp = pm.nvp;
  p.walkableHeight = 2;
  p.walkableRadius = def.agent_radius;
  p.walkableClimb = 0.2f;
  p.cs = c.cs;
  p.ch = c.ch;
  rcVcopy(p.bmin, pm.bmin);
  rcVcopy(p.bmax, pm.bmax);
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return fail("the navmesh data");
  mesh_.reset(dtAllocNavMesh());
  if (!mesh_ || dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);  // the mesh owns the data only once its tile is in
    return fail("the navmesh");
  }
  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), query_nodes))) return fail("the navmesh query");
  polygons_ = pm.npolys;
  return true;
}

bool nav_world::make_crowd(const nav_mesh_def& def) {
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(def.max_agents, def.agent_radius, mesh_.get())) {
    crowd_.reset();
    log::error("nav: no crowd of " + std::to_string(def.max_agents) + " agents could be made");
    return false;
  }
  if (def.avoidance != nav_avoidance::none) {
    dtObstacleAvoidanceParams oa = *crowd_->getObstacleAvoidanceParams(0);
    oa.velBias = 0.5f;
    oa.adaptiveDivs = def.avoidance == nav_avoidance::low ? 5 : 7;
    oa.adaptiveRings = def.avoidance == nav_avoidance::high ? 3 : 2;
    oa.adaptiveDepth = def.avoidance == nav_avoidance::low ? 1 : def.avoidance == nav_avoidance::medium ? 2 : 3;
    crowd_->setObstacleAvoidanceParams(0, &oa);
  }
  by_index_.assign(static_cast<size_t>(def.max_agents), nullptr);
  standing_.reserve(static_cast<size_t>(def.max_agents));
  jumped_.reserve(static_cast<size_t>(def.max_agents));
  return true;
}

void nav_world::clear() {
  // Live agents wait for the next mesh.
  auto back_to_waiting = [this](nav_agent* a) {
    a->index_ = -1;
    a->state_ = nav_agent_state::waiting;
    pending_.push_back({a, a->owner().slot(), a->owner().generation()});
  };
  for (nav_agent* a : by_index_)
    if (a) back_to_waiting(a);
  for (nav_agent* a : standing_) back_to_waiting(a);
  by_index_.clear();
  standing_.clear();
  active_agents_ = 0;
  polygons_ = 0;
  crowd_.reset();  // the crowd and the query point into the mesh
  query_.reset();
  mesh_.reset();
}

bool nav_world::snap(vec2 p, const float* half_extents, float* out, unsigned int* ref) const {
  float at[3];
  to_detour(p, at);
  dtQueryFilter filter;
  *ref = 0;
  return dtStatusSucceed(query_->findNearestPoly(at, half_extents, &filter, ref, out)) && *ref != 0;
}

bool nav_world::snap_anywhere(vec2 p, float* out, unsigned int* ref) const {
  const float r = def_.agent_radius;
  // The point of the field's bounds nearest to p (its middle for a point that is no number).
  const bool finite = std::isfinite(p.x) && std::isfinite(p.y);
  const vec2 middle = (def_.min + def_.max) * 0.5f;
  const vec2 on_field =
      finite ? vec2{std::clamp(p.x, def_.min.x, def_.max.x), std::clamp(p.y, def_.min.y, def_.max.y)} : middle;
  const float near[3] = {4 * r, ground_above - ground_below, 4 * r};
  if (finite && distance(p, on_field) <= 8 * r && snap(p, near, out, ref)) return true;
  // From the bounds, a box as large as the field reaches all of it. The search box never grows with
  // the distance: a point a billion units off costs what a point beside the field costs.
  const float whole[3] = {def_.max.x - def_.min.x, ground_above - ground_below, def_.max.y - def_.min.y};
  return snap(on_field, whole, out, ref);
}

std::optional<vec2> nav_world::nearest_point(vec2 p) const {
  if (!built()) return std::nullopt;
  float out[3];
  unsigned int ref;
  if (!snap_anywhere(p, out, &ref)) return std::nullopt;
  return from_detour(out);
}

bool nav_world::walkable(vec2 p) const {
  if (!built()) return false;
  float at[3], out[3];
  to_detour(p, at);
  const float tiny[3] = {0.01f, ground_above - ground_below, 0.01f};
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  bool over = false;
  return dtStatusSucceed(query_->findNearestPoly(at, tiny, &filter, &ref, out, &over)) && ref != 0 && over;
}

// ---- agents ----

void nav_world::pend(nav_agent& a) {
  if (a.index_ >= 0) return;
  for (auto& p : pending_)
    if (p.a == &a) return;
  pending_.push_back({&a, a.owner().slot(), a.owner().generation()});
}

void nav_world::remove(nav_agent& a) {
  drop_from_crowd(a);
  standing_.erase(std::remove(standing_.begin(), standing_.end(), &a), standing_.end());
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](auto& p) { return p.a == &a; }), pending_.end());
  a.state_ = nav_agent_state::waiting;
}

void nav_world::bring_up_pending() {
  if (!built() || pending_.empty()) return;
  bringing_up_.swap(pending_);
  for (auto& p : bringing_up_)
    if (engine_.slot_alive(p.slot, p.generation) && p.a->is_active_and_enabled() && p.a->index_ < 0 &&
        p.a->state_ == nav_agent_state::waiting)
      bring_up(*p.a);
  bringing_up_.clear();
}

void nav_world::bring_up(nav_agent& a) {
  a.body_ = a.owner().get_component<rigidbody2d>();
  const vec2 at = a.body_position();
  float on[3];
  unsigned int ref;
  if (!snap_anywhere(at, on, &ref)) {
    a.state_ = nav_agent_state::off_mesh;
    standing_.push_back(&a);
    log::warning("nav: no walkable ground near '" + a.owner().path() + "': it stands");
    return;
  }
  // A spawn point off the walkable field (in an obstacle's margin, say) is moved onto it.
  const vec2 snapped = from_detour(on);
  if (distance(snapped, at) > 1e-3f) a.owner().set_position({snapped.x, snapped.y, a.owner().position().z});
  if (!add_to_crowd(a, on)) {
    a.state_ = nav_agent_state::refused;
    standing_.push_back(&a);
    if (a.body_) a.body_->set_velocity({});
    log::warning("nav: the crowd is full (" + std::to_string(def_.max_agents) + " agents): '" + a.owner().path() +
                 "' stands");
  }
}

void nav_world::fill_params(const nav_agent& a, dtCrowdAgentParams& p) const {
  const float r = def_.agent_radius;
  p = dtCrowdAgentParams{};
  p.radius = r;
  p.height = 2;
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, a.max_speed);
  p.collisionQueryRange = r * 12;
  p.pathOptimizationRange = r * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  if (def_.avoidance != nav_avoidance::none) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
}

bool nav_world::add_to_crowd(nav_agent& a, const float* at) {
  dtCrowdAgentParams p;
  fill_params(a, p);
  const int idx = crowd_->addAgent(at, &p);
  if (idx < 0) return false;
  a.index_ = idx;
  a.state_ = nav_agent_state::walking;
  a.moving_ = false;  // the first step starts it, asking for its path
  a.requested_ = false;
  a.arrived_ = false;
  a.applied_speed_ = a.max_speed;
  a.applied_acceleration_ = a.acceleration;
  by_index_[static_cast<size_t>(idx)] = &a;
  ++active_agents_;
  return true;
}

void nav_world::drop_from_crowd(nav_agent& a) {
  if (a.index_ < 0) return;
  if (crowd_) crowd_->removeAgent(a.index_);
  by_index_[static_cast<size_t>(a.index_)] = nullptr;
  a.index_ = -1;
  --active_agents_;
}

vec2 nav_world::agent_position(const nav_agent& a) const {
  if (a.index_ < 0 || !crowd_) {
    if (auto* rb = a.owner().get_component<rigidbody2d>()) return rb->position();
    return a.owner().position().xy();
  }
  return from_detour(crowd_->getAgent(a.index_)->npos);
}

vec2 nav_world::agent_velocity(const nav_agent& a) const {
  if (a.index_ < 0 || !crowd_ || !a.moving_) return {};
  return from_detour(crowd_->getAgent(a.index_)->vel);
}

namespace {
void halt(dtCrowd& crowd, int idx) {
  crowd.resetMoveTarget(idx);
  dtCrowdAgent* ag = crowd.getEditableAgent(idx);
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  ag->desiredSpeed = 0;
}
}  // namespace

void nav_world::request_goal(nav_agent& a) {
  a.requested_ = true;
  a.requested_for_ = a.destination;
  a.arrived_ = false;
  float on[3];
  unsigned int ref;
  if (!snap_anywhere(a.destination, on, &ref)) {
    a.goal_ = a.destination;
    return;
  }
  a.goal_ = from_detour(on);
  crowd_->requestMoveTarget(a.index_, ref, on);
  ++move_requests_;
}

// Body to agent: stops and starts, new parameters, the body's position, the goal and arrival.
void nav_world::sync_in(nav_agent& a) {
  a.body_ = a.owner().get_component<rigidbody2d>();
  const int idx = a.index_;
  dtCrowdAgent* ag = crowd_->getEditableAgent(idx);
  if (a.max_speed != a.applied_speed_ || a.acceleration != a.applied_acceleration_) {
    dtCrowdAgentParams p;
    fill_params(a, p);
    crowd_->updateAgentParameters(idx, &p);
    a.applied_speed_ = a.max_speed;
    a.applied_acceleration_ = a.acceleration;
  }
  if (!a.can_move && a.moving_) {
    halt(*crowd_, idx);
    a.moving_ = false;
    a.requested_ = false;
    a.arrived_ = false;
  }
  const vec2 at = a.body_position();
  a.synced_from_ = at;
  float p[3];
  to_detour(at, p, ag->npos[1]);
  ag->corridor.movePosition(p, query_.get(), crowd_->getFilter(0));
  dtVcopy(ag->npos, ag->corridor.getPos());
  if (distance(from_detour(ag->npos), at) > jump_distance) {
    jumped_.push_back(&a);
    return;
  }
  if (a.moving_ && a.body_) {
    const vec2 v = a.body_->velocity();  // contacts may have changed it
    to_detour(v, ag->vel);
  } else if (!a.moving_) {
    dtVset(ag->vel, 0, 0, 0);
  }
  if (a.can_move && !a.moving_) {
    a.moving_ = true;  // from where the body is now, asking for the path again
    a.requested_ = false;
  }
  if (!a.moving_) return;
  if (!a.has_destination) {
    if (a.requested_) halt(*crowd_, idx), a.requested_ = false, a.arrived_ = false;
    return;
  }
  if (!a.requested_ || distance(a.destination, a.requested_for_) > nav_agent::replan_distance) request_goal(a);
  const float d = distance(from_detour(ag->npos), a.goal_);
  if (!a.arrived_ && d <= a.stopping_distance) {
    halt(*crowd_, idx);
    a.arrived_ = true;
  } else if (a.arrived_ && d > a.stopping_distance + nav_agent::replan_distance) {
    request_goal(a);  // pushed away from where it stood
  }
}

// Agent to body: the velocity of a moving agent; an agent without a body moves its object.
void nav_world::sync_out(nav_agent& a, float dt) {
  if (!a.moving_) return;
  const dtCrowdAgent* ag = crowd_->getAgent(a.index_);
  if (a.body_) {
    // The velocity that carries the body to where the crowd put the agent: the crowd's velocity
    // plus what kept the agent on the walkable field and off its neighbours. Copying the crowd's
    // velocity alone would push the body into walls the agent slides along.
    vec2 v = (from_detour(ag->npos) - a.synced_from_) / dt;
    const float cap = std::max(2 * a.max_speed, 1.0f);
    if (v.sqr_magnitude() > cap * cap) v = v.normalized() * cap;
    a.body_->set_velocity(v);
  } else {
    a.owner().set_position({ag->npos[0], ag->npos[2], a.owner().position().z});
  }
}

// A body that jumped away from its agent: the agent is taken out and put back where the body is.
void nav_world::put_back(nav_agent& a) {
  drop_from_crowd(a);
  const vec2 at = a.body_position();
  float on[3];
  unsigned int ref;
  if (!snap_anywhere(at, on, &ref) || !add_to_crowd(a, on)) {
    a.state_ = nav_agent_state::refused;
    standing_.push_back(&a);
    log::warning("nav: '" + a.owner().path() + "' could not rejoin the crowd: it stands");
    return;
  }
  if (!a.can_move) return;
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.index_);
  a.synced_from_ = at;
  a.moving_ = true;
  if (a.body_) to_detour(a.body_->velocity(), ag->vel);
  if (a.has_destination) request_goal(a);
}

void nav_world::step(float dt) {
  const auto t0 = clock_type::now();
  bring_up_pending();
  for (nav_agent* a : by_index_)
    if (a) sync_in(*a);
  for (nav_agent* a : jumped_) put_back(*a);
  jumped_.clear();

  const auto t1 = clock_type::now();
  crowd_->update(dt, nullptr);
  last_crowd_seconds_ = seconds_since(t1);
  total_crowd_seconds_ += last_crowd_seconds_;

  for (nav_agent* a : by_index_)
    if (a) sync_out(*a, dt);
  // Agents the crowd could not take stand; a knock-back (can_move cleared) still slides them.
  for (nav_agent* a : standing_)
    if (a->can_move)
      if (auto* rb = a->owner().get_component<rigidbody2d>()) rb->set_velocity({});
  last_step_seconds_ = seconds_since(t0);
  total_step_seconds_ += last_step_seconds_;
}

}  // namespace platform
