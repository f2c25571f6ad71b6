#pragma once

#include "combat/player.hpp"
#include "data/enums.hpp"
#include "platform/object_ref.hpp"

// A unit called up by a summoning weapon: a soldier read from the summon table (its own weapon
// included). It starts and fights as a soldier, but its death only takes it off its master's list;
// it leaves `players` when its object is destroyed, by death or with its master.
class player_summon : public player {
 public:
  platform::object_ref<creature> master;                                    // whose weapon summoned it
  game_library::summon_type summon_type = game_library::summon_type::none;  // only none exists

  void dead_trigger() override;
  void set_base_value() override;  // reads summon row `id` and joins `players`

  const char* type_name() const override { return "player_summon"; }
  void on_destroy() override;
  void reflect(platform::reflector& r) override;

 private:
  void leave_master();
};
