/*
 * Turns a talent id into permanent additions to the player side's shared record, or to the battle
 * itself; nothing here undoes them, and ids without a case change nothing.
 */
#include "defense/soldier_deskill_effects.hpp"

#include "combat/creature.hpp"
#include "defense/game_manager.hpp"

void soldier_deskill_effects::apply(game_manager& m, int32_t id) {
  game_library::zengyi& z = m.player_zengyi;
  switch (id) {
    case 0: z.attack_speed += 0.1f; break;
    case 1: z.attack += 0.1f; break;
    case 2: z.hp += 0.1f; break;
    case 3: z.through_num += 1; break;
    case 5: z.crit += 0.15f; break;
    case 6:  // many pierces for a weaker shot
      // Both halves stack together: taken twice, it adds 20 pierces and lowers attack by 0.6.
      z.through_num += 10;
      z.attack -= 0.3f;
      break;
    case 7:
      z.attack += 0.1f;
      z.crit += 0.1f;
      z.crit_pro += 0.1f;
      break;
    case 8:
      z.crit += 0.3f;
      z.crit_pro += 0.1f;
      break;
    case 10: z.light_weapons_bullet_add_value += 5; break;
    case 11: z.heavy_weapons_bullet_add_value += 2; break;
    case 12: z.special_weapons_bullet_add_value += 1; break;
    case 13: z.bullet_move_speed += 0.2f; break;
    case 14: z.change_bullet_speed_value += 0.1f; break;
    // Kept on the battle and not in the side's record, because it is a rate on the gold at the
    // wave's end.
    case 15: m.get_gold_coin_wave_end += 0.1f; break;
    case 16: z.stability += 3; break;
    case 20:  // a shield for everyone on the field now, never above their own health
      for (size_t i = 0; i < m.players.size(); ++i)
        if (creature* c = m.players[i].get()) c->add_shield(5);
      break;
    // Adds to the same field as talent 14, so holding both gives 0.6.
    case 23: z.change_bullet_speed_value += 0.5f; break;
    default: break;
  }
}
