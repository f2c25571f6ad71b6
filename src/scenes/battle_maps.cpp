#include "scenes/battle_maps.hpp"

#include <stdexcept>

using platform::vec2;

namespace {

// Walls along the four edges of a field, half a unit outside it.
void add_border(battle_map_layout& m) {
  const vec2 c{(m.field_min.x + m.field_max.x) / 2, (m.field_min.y + m.field_max.y) / 2};
  const float w = m.field_max.x - m.field_min.x, h = m.field_max.y - m.field_min.y;
  m.obstacles.push_back({{c.x, m.field_max.y + 1}, {w + 2, 1}});
  m.obstacles.push_back({{c.x, m.field_min.y - 1}, {w + 2, 1}});
  m.obstacles.push_back({{m.field_max.x + 1, c.y}, {1, h + 3}});
  m.obstacles.push_back({{m.field_min.x - 1, c.y}, {1, h + 3}});
}

// The open field: rocks off the straight ways from the spawns to the base (a shooter and its
// target on either side of one would only hit the rock); spawns east, west, north, south and
// north-east, the bosses from the east.
battle_map_layout open_field() {
  battle_map_layout m;
  m.field_min = {-24, -13.5f};
  m.field_max = {24, 13.5f};
  m.camera_start = {0, 0};
  m.ground = {0.24f, 0.3f, 0.22f, 1};
  m.obstacles = {
      {{-9, 6}, {2, 2}},      {{-10, -6}, {3, 1.2f}},    {{9, -6}, {1.5f, 3}},  {{13, 4}, {1.2f, 2}},
      {{-15, 10}, {2, 1.5f}}, {{15, -10}, {2.5f, 1.5f}}, {{0, 14.5f}, {50, 1}}, {{0, -14.5f}, {50, 1}},
      {{24.5f, 0}, {1, 30}},  {{-24.5f, 0}, {1, 30}},
  };
  m.spawns = {{19, 22, -3, 3}, {-22, -19, -3, 3}, {-4, 4, 10, 12}, {-4, 4, -12, -10}, {16, 20, 8, 11}};
  return m;
}

// The canyon: a long, narrow field with the base near its west end and the attackers coming from
// its east end, some forty units away, between boulders along its sides. (Nothing stands in the
// way across it: a shooter and its target on either side of a rock would only hit the rock.)
battle_map_layout canyon() {
  battle_map_layout m;
  m.field_min = {-16, -10};
  m.field_max = {40, 10};
  m.camera_start = {8, 0};
  m.ground = {0.36f, 0.29f, 0.2f, 1};
  m.obstacles = {
      {{12, 8.5f}, {2, 1}},  {{19, -8.5f}, {2.5f, 1}}, {{26, 8.5f}, {1.5f, 1}},
      {{25, -8.5f}, {2, 1}}, {{-10, -8}, {2, 1.5f}},   {{-11, 7.5f}, {2, 1.5f}},
  };
  add_border(m);
  m.spawns = {{30, 33, -2, 2}, {35, 38, 4, 7}, {35, 38, -7, -4}, {33, 36, -2, 2}, {30, 33, -8.5f, -7}};
  return m;
}

// The crossroads: a smaller field whose base sits where four roads meet, boulders in the corners
// between them; the attackers come from every side and a corner, along short roads.
battle_map_layout crossroads() {
  battle_map_layout m;
  m.field_min = {-20, -12};
  m.field_max = {20, 12};
  m.camera_start = {0, 0};
  m.ground = {0.28f, 0.28f, 0.3f, 1};
  m.obstacles = {{{-11, 7}, {2.5f, 2}}, {{11, 7}, {2.5f, 2}}, {{-11, -7}, {2.5f, 2}}, {{11, -7}, {2.5f, 2}}};
  add_border(m);
  m.spawns = {
      {15, 18, -2.5f, 2.5f}, {-18, -15, -2.5f, 2.5f}, {-3, 3, 8.5f, 10.5f}, {-3, 3, -10.5f, -8.5f}, {15, 18, 8, 10.5f}};
  return m;
}

const std::vector<battle_map_layout>& all() {
  static const std::vector<battle_map_layout> maps{open_field(), canyon(), crossroads()};
  return maps;
}

}  // namespace

int32_t battle_maps::count() { return static_cast<int32_t>(all().size()); }

const battle_map_layout& battle_maps::layout(int32_t id) {
  if (id < 0 || id >= count())
    throw std::out_of_range("battle map " + std::to_string(id) + " does not exist (" + std::to_string(count()) +
                            " maps)");
  return all()[static_cast<size_t>(id)];
}

std::string battle_maps::scene_name(int32_t id) {
  return id == 0 ? std::string("classical_scene") : "classical_scene_" + std::to_string(id);
}
