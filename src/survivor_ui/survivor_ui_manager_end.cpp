#include "survivor_ui/survivor_ui_manager.hpp"

#include "platform/engine.hpp"
#include "save/player_data.hpp"
#include "session/data_transform.hpp"
#include "survivor/survivor_enemy.hpp"
#include "survivor/survivor_mode_manager.hpp"
#include "survivor/survivor_player.hpp"
#include "survivor_ui/survivor_run_details.hpp"

using namespace platform;

// The end of a run, the revive and the simulated ad.

int32_t survivor_ui_manager::score(int32_t game_time, int32_t kills, int32_t level) {
  return game_time + kills + 50 * level;
}

void survivor_ui_manager::reward() {
  ++reward_count;
  world().time().time_scale = 0;
  survivor_mode_manager& m = run_manager();
  const bool won = m.game_time >= run_seconds;
  run_failed_ = !won;
  // The end panel takes the place of a talent choice still open (a boss's) and of the pause.
  if (is_shown(deskill_plane)) {
    deskill_hidden_by_end_ = true;
    show(deskill_plane, false);
  }
  show_pause_plane(false);
  set_text(reward_plane_title, won ? tr("生存成功", "Survived!") : tr("生存失败", "Defeated"));
  if (won && m.map_id == 0) {
    player_data save = player_data::load();
    if (!contains(save.survivour_map_lock, 1)) {
      save.survivour_map_lock.push_back(1);
      player_data::save(save);
    }
  }
  show_run_count();
  set_button_action(reward_button, [this] { get_reward(run_score()); });
  set_button_action(restart_button, [this] {
    if (reward_paid_) return;
    if (data_transform* d = data_transform::find()) {
      d->is_special = true;
      d->arm = static_cast<int32_t>(run_manager().arm_type);
      d->select_character = run_manager().player_id;
    }
    get_reward(run_score());
  });
  if (ui_button* b = open_relife_button.get()) b->owner().set_active(run_failed_);
  show(reward_plane, true);
  if (auto* details = owner().get_component<survivor_run_details>()) details->run_ended(won, run_score());
  // The run can end in the middle of a step (the clock reaching 12:00, the last hit on the player):
  // monsters that fall in the rest of it (a burn, a blast, a shot already on its way) still count,
  // so the panel takes the count again once the step is over, and the coins follow the same count.
  start_sequence(show_run_count_at_end_of_frame());
}

int32_t survivor_ui_manager::coins(int32_t count, int32_t difficulty) {
  if (difficulty <= 0) return count / 10;
  return static_cast<int32_t>(static_cast<int64_t>(count) * (10 + 2 * difficulty) / 100);
}

void survivor_ui_manager::continue_run() {
  if (reward_paid_ || run_failed_ || !is_shown(reward_plane) || run_manager().is_endless) return;
  // Going on takes the victory's coins now, as its reward button would: leaving the continuation
  // through the pause menu keeps them, and its own end pays only what it earns beyond.
  pay_coins(run_score());
  run_manager().continue_endless();
  show(reward_plane, false);
  world().time().time_scale = 1;
  // A boss's talent choice the end took away comes back, and holds the clock as it did.
  if (deskill_hidden_by_end_) {
    deskill_hidden_by_end_ = false;
    show(deskill_plane, true);
    world().time().time_scale = 0;
  }
}

int32_t survivor_ui_manager::run_score() {
  survivor_mode_manager& m = run_manager();
  return score(m.game_time, m.kill_monster_num, survivor_player::instance ? survivor_player::instance->level : 0);
}

void survivor_ui_manager::show_run_count() {
  survivor_mode_manager& m = run_manager();
  set_text(survivour_timer_text, time_text(m.game_time));
  set_text(survivour_timer_level, std::to_string(survivor_player::instance ? survivor_player::instance->level : 0));
  set_text(kill_enemy_text, std::to_string(m.kill_monster_num));
  set_text(reward_text, std::to_string(run_score()));
}

sequence survivor_ui_manager::show_run_count_at_end_of_frame() {
  const int32_t shown = run_score();
  co_await end_of_frame{};
  if (!is_shown(reward_plane) || reward_paid_) co_return;
  show_run_count();
  // The run's history line and details follow the final count too.
  if (run_score() != shown)
    if (auto* details = owner().get_component<survivor_run_details>())
      details->run_ended(run_manager().game_time >= run_seconds, run_score());
}

void survivor_ui_manager::set_collect_buttons(bool on) {
  for (auto* b : {reward_button.get(), restart_button.get(), open_relife_button.get()})
    if (b) b->interactable = on;
}

void survivor_ui_manager::get_reward(int32_t count) {
  // One collect per run: the first one locks both buttons until the scene reloads.
  if (reward_paid_) return;
  reward_paid_ = true;
  set_collect_buttons(false);
  pay_coins(count);
  world().load_scene("survivor_scene");
  // The clock stays stopped for the rest of this frame, so a fallen player's run cannot tick on.
  start_sequence(restore_speed_at_end_of_frame());
}

// The coins a score pays, less what this run has paid already (the victory a continuation went on from).
void survivor_ui_manager::pay_coins(int32_t count) {
  const int32_t due = coins(count, run_manager().difficulty) - paid_coins_;
  if (due <= 0) return;
  player_data save = player_data::load();
  save.glod_coin += due;
  player_data::save(save);
  paid_coins_ += due;
}

sequence survivor_ui_manager::restore_speed_at_end_of_frame() {
  co_await end_of_frame{};
  world().time().time_scale = 1;
}

// ---- revive ----

void survivor_ui_manager::open_relif_plane() {
  world().time().time_scale = 0;
  const player_data save = player_data::load();
  set_text(relife_coin_num_text, tr("复活币：", "Revive coins: ") + std::to_string(save.relife_coin));
  if (save.relife_coin > 0)
    if (ui_button* b = ad_button.get()) b->owner().set_active(false);
  show(reward_plane, false);
  show(relife_plane, true);
}

void survivor_ui_manager::kill_around_player(float radius) {
  survivor_player& p = player();
  for (survivor_enemy* e : monsters_around(world(), p.owner().position().xy(), radius, run_manager().enemy_layer))
    if (!e->is_boss()) e->hp = -1;  // dies on its next step; bosses stay
}

void survivor_ui_manager::relife() {
  player_data save = player_data::load();
  if (save.relife_coin <= 0) {
    open_ad_plane();
    return;
  }
  save.relife_coin -= 1;
  player_data::save(save);
  survivor_player& p = player();
  p.hp = p.final_max_hp();
  p.is_dead = false;
  p.is_relife = true;
  p.wudi_timer = 0;
  kill_around_player(relife_clear_radius);
  world().time().time_scale = 1;
  start_sequence(level_up_enemy_jitui());
  show(relife_plane, false);
  show(reward_plane, false);
  // Back in the run, the talent choice the end took away is there again.
  if (deskill_hidden_by_end_) {
    deskill_hidden_by_end_ = false;
    show(deskill_plane, true);
  }
}

// ---- ads ----

void survivor_ui_manager::open_ad_plane() {
  show(relife_plane, false);
  const player_data save = player_data::load();
  set_text(now_ad_num, tr("今日已看广告：", "Ads watched today: ") + std::to_string(save.ad_num) + "/" +
                           std::to_string(player_data::max_ad_num));
  show(ad_plane, true);
}

void survivor_ui_manager::to_ad() {
  if (ad_running_) return;  // one ad at a time: a second press would pass the quota and pay twice
  const player_data save = player_data::load();
  if (save.ad_num > player_data::max_ad_num - 1) {
    data_transform::global_tips(tr("今日看广告已达到上限", "Today's ad limit is reached"));
    return;
  }
  start_sequence(test_look_ad());
}

// The simulated ad: a notice, three seconds, then two revive coins. The run stays stopped while
// it plays, so the wait is measured in real time.
sequence survivor_ui_manager::test_look_ad() {
  ad_running_ = true;
  data_transform::global_tips(tr("假装在看广告", "Pretending to watch an ad"));
  co_await wait_real_seconds{ad_seconds};
  player_data save = player_data::load();
  save.relife_coin += relife_coins_per_ad;
  save.ad_num += 1;
  player_data::save(save);
  data_transform::global_tips(tr("获得2*复活币", "Got 2 revive coins"));
  ad_running_ = false;
  open_relif_plane();
  show(ad_plane, false);
}
