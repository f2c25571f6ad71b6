#include "survivor_ui/survivor_ui_manager.hpp"

#include "platform/engine.hpp"
#include "platform/reflector.hpp"

using namespace platform;

void survivor_ui_manager::pain_num_creat(game_object& target, int32_t pain, bool is_crit) {
  ++pain_num_count;
  last_pain_nums.push_back({&target, pain, is_crit});
  if (last_pain_nums.size() > kept_pain_nums) last_pain_nums.pop_front();
}

void survivor_ui_manager::open_soldier_deskill_plane() { ++deskill_plane_open_count; }

void survivor_ui_manager::reward() {
  ++reward_count;
  world().time().time_scale = 0;
}

void survivor_ui_manager::reflect(reflector& r) {
  r.field("is_auto_attack", is_auto_attack);
  r.field("pain_num_count", pain_num_count);
  r.field("deskill_plane_open_count", deskill_plane_open_count);
  r.field("reward_count", reward_count);
}
