#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/command_line.hpp"
#include "app/temp_folder.hpp"
#include "platform/engine.hpp"
#include "scenes/scene_catalog.hpp"

// What the survival and the defense autoplay jobs share: the process set-up of a bot job and one
// game played by a bot from the start-up gate, with an optional offscreen picture of one frame.
class bot_session {
 public:
  // The bot skips the play-time service; without --data-dir the job plays in a temporary folder,
  // which the returned handle removes when the job ends.
  static std::unique_ptr<temp_folder> prepare(const command_line& c);

  // Frame `frame` drawn offscreen to `file` (SDL builds; an error line otherwise).
  static void save_shot(platform::engine& world, const std::string& file);

  // One game from the gate until the bot is done; its result.
  template <class Bot, class Options>
  static auto play(uint64_t seed, const Options& o, const std::string& shot, int64_t shot_frame) {
    platform::engine world(seed);
    register_all_scenes(world);
    world.load_scene_now(world.scenes().front().name);
    Bot bot(world, o);
    while (bot.before_frame()) {
      world.frame(0.02f);
      if (!shot.empty() && world.time().frame_count == shot_frame) save_shot(world, shot);
    }
    return bot.result();
  }
};
