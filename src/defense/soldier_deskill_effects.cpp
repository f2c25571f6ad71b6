/*
 * Turns a chosen talent's id into its immediate effect. Most cases add to the shared player_zengyi
 * record; investment raises a rate on the game manager itself, and shield_charge acts on the
 * creatures in players. Nothing here records that a talent was taken, so a repeated call adds its
 * amount again.
 */
#include "defense/soldier_deskill_effects.hpp"

#include "combat/creature.hpp"
#include "data/talent.hpp"
#include "defense/game_manager.hpp"

namespace soldier_talent = game_library::soldier_talent;

void soldier_deskill_effects::apply(game_manager& m, int32_t id) {
  game_library::zengyi& z = m.player_zengyi;
  switch (id) {
    case soldier_talent::quick_fire: z.attack_speed += 0.1f; break;
    case soldier_talent::firepower: z.attack += 0.1f; break;
    case soldier_talent::fortitude: z.hp += 0.1f; break;
    case soldier_talent::armor_piercing: z.through_num += 1; break;
    case soldier_talent::lethal_blow: z.crit += 0.15f; break;
    case soldier_talent::piercing_barrage:  // many pierces for a weaker shot
      z.through_num += 10;
      z.attack -= 0.3f;
      break;
    case soldier_talent::all_round_boost:
      z.attack += 0.1f;
      z.crit += 0.1f;
      z.crit_pro += 0.1f;
      break;
    case soldier_talent::marksman:
      z.crit += 0.3f;
      z.crit_pro += 0.1f;
      break;
    case soldier_talent::extended_magazine: z.light_weapons_bullet_add_value += 5; break;
    case soldier_talent::heavy_belt: z.heavy_weapons_bullet_add_value += 2; break;
    case soldier_talent::special_ammo: z.special_weapons_bullet_add_value += 1; break;
    case soldier_talent::high_velocity_rounds: z.bullet_move_speed += 0.2f; break;
    case soldier_talent::practiced_reload: z.change_bullet_speed_value += 0.1f; break;
    case soldier_talent::investment: m.get_gold_coin_wave_end += 0.1f; break;
    case soldier_talent::steady_aim: z.stability += 3; break;
    case soldier_talent::shield_charge:  // a shield for everyone on the field now, never above their own health
      // Entries whose creature is gone are skipped. A creature that joins players later gets no
      // shield from this call, unlike the changes kept in the record.
      for (size_t i = 0; i < m.players.size(); ++i)
        if (creature* c = m.players[i].get()) c->add_shield(5);
      break;
    case soldier_talent::fast_reload: z.change_bullet_speed_value += 0.5f; break;
    // An id without an immediate effect, known or not, ends here and changes nothing.
    default: break;
  }
}
