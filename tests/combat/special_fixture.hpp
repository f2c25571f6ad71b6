#pragma once
#include <gtest/gtest.h>

#include <stdexcept>

#include "combat/ray_gun.hpp"
#include "platform/line_renderer.hpp"
#include "weapon_fixture.hpp"

// A fighter whose knock-back fails: a hit on it throws after its hp dropped.
class failing_hit_creature : public weapon_test_creature {
 public:
  void repel(float, platform::vec2) override { throw std::runtime_error("this hit fails"); }
};

// The weapons fixture with the beam's layers: obstacles on 8, enemies on 10, the beam mask both.
class special_fixture : public weapon_fixture {
 protected:
  void SetUp() override {
    weapon_fixture::SetUp();
    gm->laser_check_layer = (1u << 8) | (1u << 10);
  }

  // A beam weapon on c: muzzle, then the line with its two children (glow, end flash), hidden.
  ray_gun& give_beam(creature& c, const game_library::arm_textasset& r) {
    auto& g = give<ray_gun>(c, r);
    platform::game_object& line = world.create_object("beam", &g.owner());
    line.add_component<platform::line_renderer>().set_enabled(false);
    world.create_object("glow", &line).set_active(false);
    world.create_object("end_flash", &line).set_active(false);
    return g;
  }

  // An obstacle box on layer 8 at `at`, tagged `tag`; with a creature on it when `hurtable`.
  platform::game_object& obstacle(platform::vec2 at, const char* tag, bool hurtable) {
    platform::game_object& o = world.create_object("rock");
    o.tag = tag;
    o.layer = 8;
    o.set_position(at);
    o.add_component<platform::rigidbody2d>().type = platform::body_type::static_body;
    o.add_component<platform::box_collider2d>().size = {0.8f, 0.8f};
    if (hurtable) {
      auto& k = o.add_component<weapon_test_creature>();
      k.team = game_library::creature_team::enemy;
      k.hp = k.max_hp = 1000;
      k.hold_fire = true;
    }
    return o;
  }
};
