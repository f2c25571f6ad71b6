#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace platform {
class engine;
}

// The same bodies and shapes as a scene's physics world, in a Box2D world of their own with the
// same layer filtering: stepping it is the floor the game's own step is measured against.
//
// Made from the scene at the start of a block of frames, it then records after each of the
// scene's frames which bodies came into play (shots fired, monsters spawned from the pool, pickups
// dropped), which left it (collected, destroyed), which jumped (an ended shot sent to its parking
// spot far out) and which changed their shapes. Stepping it replays those changes frame by frame,
// so its shots keep flowing through the crowd and its contacts stay those of the game. A new
// velocity the game gives a body other than a monster (pickups running to the player, a drone
// turning) is replayed too, so those bodies cross the crowd as the game's do; monsters steer at
// the player by themselves. In a scene without a survival player (the defense battle, whose
// creatures the navigation crowd steers) every body's new velocity is replayed, the creatures' too. Bodies are not
// followed otherwise: the game's small moves of bodies in play (an ended shot placed back at its parking spot on every
// step, for one) are the game's own work and stay on its side.
class box2d_mirror {
 public:
  explicit box2d_mirror(platform::engine& e);
  void record(platform::engine& e);  // after each of the scene's frames; not timed
  void replay();                     // the next recorded frame's changes; not timed
  void step();                       // one 0.02 s step

 private:
  // Which body: the object that owns it, so a reused object slot or a reused Box2D allocation
  // is never taken for the same body.
  struct key {
    uint32_t slot = 0, generation = 0;
    bool operator<(const key& o) const { return slot != o.slot ? slot < o.slot : generation < o.generation; }
  };
  struct mirrored {
    b2Body* body = nullptr;
    bool enabled = false;  // in the scene, at the last record
    bool seen = false;     // present at the last record
    bool monster = false;
    float speed = 0;        // a monster's own speed
    int fixtures = 0;       // in the scene, at the last record
    b2Vec2 position{0, 0};  // in the scene, at the last record
    b2Vec2 velocity{0, 0};  // in the scene, at the last record
  };
  // A fixture as the scene had it; the shapes are copied, the scene's may be gone by the replay.
  struct fixture_copy {
    bool circle = true;
    b2CircleShape c;
    b2PolygonShape p;
    b2FixtureDef def;
  };
  enum class change_kind { enters, leaves, jumps, reshaped, steered };
  struct change {
    mirrored* target = nullptr;
    change_kind kind = change_kind::leaves;
    b2Vec2 position{0, 0};
    float angle = 0;
    b2Vec2 velocity{0, 0};
    std::vector<fixture_copy> fixtures;  // reshaped
  };

  static bool key_of(b2Body* b, key& k);
  static int fixture_count(b2Body* b);
  std::vector<fixture_copy> copy_fixtures(platform::engine& e, b2Body* from) const;
  static void set_fixtures(b2Body* to, const std::vector<fixture_copy>& fixtures);
  b2Body* copy(platform::engine& e, b2Body* source, bool enabled);
  void refresh_movers();

  std::unique_ptr<b2World> world_;
  std::map<key, mirrored> bodies_;
  // A body that moved farther than this in one frame was placed there, not carried by its speed.
  static constexpr float jump_distance = 5;
  std::vector<std::vector<change>> frames_;  // recorded, replayed in order
  size_t next_frame_ = 0;
  std::vector<std::pair<b2Body*, float>> movers_;  // the monsters in play, at their own speed
  b2Body* player_ = nullptr;
};
