#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class engine;

// Headless QA: one command per line, one JSON result per line. Errors name the line number and the
// console goes on with the next line.
//   scene NAME|INDEX | frames N | steps N | click PATH | key NAME | move X Y | aim X Y | fire on|off
//   dump PATH | set PATH FIELD VALUE | find TYPE | screenshot FILE | save
class automation_console {
 public:
  using result = nlohmann::ordered_json;
  // Extra commands supplied by the game (screenshot, save): args are the words after the name.
  using command = std::function<result(const std::vector<std::string>& args)>;

  explicit automation_console(engine& e) : engine_(e) {}
  void add_command(const std::string& name, command c) { extra_[name] = std::move(c); }
  // Runs every line of `in`; returns the number of lines that failed.
  int run(std::istream& in, std::ostream& out);
  // Runs one line (1-based number for messages) and returns its result object.
  result run_line(const std::string& line, int number);
  float frame_time = 0.02f;
  // `steps` gives up on a game speed so small that one step would take more frames than this.
  static constexpr int max_frames_per_step = 10000;
  // The scene a word names: a scene's name, or its index ("1" is the main menu). Throws
  // std::invalid_argument listing the scenes for any other word.
  static std::string scene_named(const engine& e, const std::string& word);

 private:
  result dispatch(const std::string& name, const std::vector<std::string>& args);
  void frames(int n);
  // Throws when the game speed is too small for a step to come within max_frames_per_step frames.
  void too_slow_to_step() const;
  result dump(const std::string& path);
  result drawn_texts() const;
  engine& engine_;
  std::map<std::string, command> extra_;
  bool fire_ = false;
  bool aiming_ = false;
  float aim_x_ = 0, aim_y_ = 0;
};

}  // namespace platform
