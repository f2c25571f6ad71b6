// The healing spell: whom it heals, by how much, and nobody when the first-listed ally is lowest.
#include <vector>

#include "combat/recovery_magic.hpp"
#include "special_fixture.hpp"

using game_library::creature_team;

namespace {

// Each case fills the manager's lists, casts the spell once by calling to_attack and then compares
// hp, including that of those who must stay untouched. The order of the list matters, because the
// first ally is the one the others are measured against. No step runs between cast and check, so
// the heal has to be immediate.
class heal_test : public special_fixture {};

// The outcomes are those of a search that starts with the first ally, even at full hp, and moves
// on only to a wounded one with strictly less hp. With 50/50, 60/100 and 70/100 nobody is below
// 50, so the choice stays on the first, who needs nothing.
TEST_F(heal_test, the_most_wounded_ally_unless_the_first_listed_is_lower_than_all_of_them) {
  struct ally {
    float hp, max_hp;
  };
  struct heal_case {
    const char* name;
    std::vector<ally> allies;
    int healed;  // index into allies, -1 nobody
  } cases[] = {
      {"first at full hp below every wounded ally", {{50, 50}, {60, 100}, {70, 100}}, -1},
      {"the least hp among the wounded", {{100, 100}, {60, 100}, {30, 100}, {40, 100}}, 2},
      {"the first is the most wounded", {{10, 100}, {60, 100}}, 0},
      {"everybody at full hp", {{100, 100}, {80, 80}}, -1},
      {"ties keep the earlier", {{100, 100}, {30, 100}, {30, 100}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Leftovers of the case before would take the first place and change the choice.
    gm->players.clear();
    std::vector<weapon_test_creature*> list;
    for (const ally& a : c.allies) {
      auto& k = soldier({0, 0}, a.max_hp);
      k.hp = a.hp;
      k.hold_fire = true;
      gm->players.emplace_back(&k);
      list.push_back(&k);
    }
    auto& healer = *list.back();
    auto r = record(13, 7);
    r.arm_type = ::arm_type::magic;
    auto& g = give<recovery_magic>(healer, r);
    g.to_attack({}, healer);
    // Holds for casts that heal nobody as well.
    EXPECT_FLOAT_EQ(g.arm_timer, 0);
    for (size_t i = 0; i < list.size(); ++i)
      EXPECT_FLOAT_EQ(list[i]->hp, c.allies[i].hp + (static_cast<int>(i) == c.healed ? 7 : 0)) << "ally " << i;
    for (auto* k : list) world.destroy(k->owner());
    frames(1);
  }
}

TEST_F(heal_test, critical_heals_and_the_enemy_side_heals_its_own) {
  struct crit_case {
    creature_team team;
    float crit_pro;
    // The chance is only 0 or 1, so luck plays no part: 7 without a critical, 7 * 2 = 14 with one.
    float healed;
  } cases[] = {{creature_team::player, 0, 7}, {creature_team::player, 1, 14}, {creature_team::enemy, 1, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "crit_pro " << c.crit_pro);
    gm->players.clear();
    gm->enemys.clear();
    auto& full = spawn(c.team, {0, 0}, 100);
    auto& hurt = spawn(c.team, {1, 0}, 100);
    hurt.hp = 20;
    auto& other_side = spawn(c.team == creature_team::player ? creature_team::enemy : creature_team::player, {2, 0});
    // The lowest hp of all three, so a search through the wrong side's list would pick this one
    // and fail the check.
    other_side.hp = 1;
    for (auto* k : {&full, &hurt, &other_side}) k->hold_fire = true;
    auto& mine = c.team == creature_team::player ? gm->players : gm->enemys;
    auto& theirs = c.team == creature_team::player ? gm->enemys : gm->players;
    mine = {&full, &hurt};
    theirs = {&other_side};
    auto r = record(13, 7);
    r.crit_pro = c.crit_pro;
    r.crit = 2;
    auto& g = give<recovery_magic>(full, r);
    g.to_attack({}, full);
    EXPECT_FLOAT_EQ(hurt.hp, 20 + c.healed);
    EXPECT_FLOAT_EQ(other_side.hp, 1);
    for (auto* k : {&full, &hurt, &other_side}) world.destroy(k->owner());
    frames(1);
  }
}

}  // namespace
