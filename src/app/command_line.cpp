/*
 * Turns the argument list into a command_line value, and holds the help text. parse walks the
 * arguments once, storing values and noting the mode switches in local flags, and settles the
 * final mode and the rules between options after the loop, so options may come in any order.
 * Nothing is thrown or printed for bad input: the first problem is kept in error, and the caller
 * must look at it before using the other fields.
 */
#include "app/command_line.hpp"

#include <charconv>

namespace {

// The whole text must be a number: "12x" fails because parsing stops at the x, and "", "+5" and a
// value too big for long long fail as well.
bool to_int(const std::string& s, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// The ranges in this text are typed by hand, apart from the limits parse checks, so a changed
// limit has to be changed in both places.
std::string command_line::help_text() {
  return R"(ringfall - a survivors-style 2D action game

usage:
  ringfall [--fullscreen] [--touch] [--debug] [--defense-open] [--seed N] [--data-dir DIR]
      open the game in a window (F11 toggles full screen)
  ringfall --headless --autoplay [--runs K] [--seed N] [--character C] [--weapon W] [--map M] [--difficulty T]
           [--data-dir DIR]
      the bot plays K survival runs without a window and prints one JSON line per run; --difficulty T plays
      tier T (0 to 5, the map tab's tiers)
  ringfall --headless --autoplay --mode defense [--hero H] [--hero-level L] [--map M] [--waves N] [--runs K]
           [--seed S]
      the bot fights K defense battles of N waves with hero H (0 to 3) at level L (default: the save's) on
      battle map M (default 0), one JSON line per battle
  ringfall --headless --script FILE|-
      automation console: one command per line, one JSON result per line (see README)
  ringfall --screenshot FILE.png [--frames N] [--scene NAME]
      render offscreen after N frames and save a PNG (no display needed)
  ringfall save dump [--data-dir DIR]
      print both save files as JSON

options:
  --data-dir DIR   folder of the save files (also env RINGFALL_DATA_DIR; default $XDG_DATA_HOME/ringfall)
  --seed N         seed of the game's random source (same seed and inputs give the same run)
  --headless       run without a window (a plain --headless plays one autoplay run)
  --touch          phone controls: on-screen joysticks driven by mouse or touch
  --debug          debug keys: P in a survival run grants every talent (the console's `key p` too)
  --defense-open   the defense mode's menu entries open for this run (the soldier list of the hero screen);
                   the settings tab has the same switch, kept in <data folder>/settings.json
  --invulnerable   autoplay only: the character cannot die (benchmarks)
  --help           this text
)";
}

command_line command_line::parse(const std::vector<std::string>& args) {
  command_line c;
  bool autoplay = false, script = false, screenshot = false;
  std::string map_text;
  // Keeps the first error only. Parsing goes on after it, so later messages, which may just follow
  // from the first, are dropped.
  auto fail = [&](const std::string& e) {
    if (c.error.empty()) c.error = e;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, whatever it looks like: in "--seed --touch" the
    // text "--touch" becomes the seed's value and is then refused as a number. a still refers to
    // the option itself after the step, so messages name the right one.
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= args.size()) {
        fail(a + " needs " + what);
        return {};
      }
      return args[++i];
    };
    // Both limits are included. Empty text gives lo, so that a missing value, already reported by
    // value(), still yields a usable number. A number out of range is returned unchanged with the
    // error set.
    auto number_of = [&](const std::string& v, const char* what, long long lo, long long hi) -> long long {
      long long n = 0;
      if (v.empty()) return lo;
      if (!to_int(v, n) || n < lo || n > hi) fail(a + ": '" + v + "' is not " + what);
      return n;
    };
    auto number = [&](const char* what, long long lo, long long hi) -> long long {
      return number_of(value(what), what, lo, hi);
    };
    // "save" counts only when "dump" follows, and the extra step of i skips that second word. A
    // lone "save" falls through to the unknown option message.
    if (a == "--help" || a == "-h") c.run = mode::help;
    else if (a == "save" && i + 1 < args.size() && args[i + 1] == "dump") c.run = mode::save_dump, ++i;
    else if (a == "--headless") c.headless = true;
    else if (a == "--autoplay") autoplay = true;
    else if (a == "--fullscreen") c.fullscreen = true;
    else if (a == "--touch") c.touch = true;
    else if (a == "--debug") c.debug = true;
    else if (a == "--defense-open") c.defense_open = true;
    else if (a == "--invulnerable") c.invulnerable = true;
    else if (a == "--data-dir") {
      c.data_dir = value("a folder");
      // An empty name would quietly fall back to the player's own data folder.
      if (c.data_dir->empty()) fail("--data-dir needs a folder name, not an empty one");
    } else if (a == "--seed")
      c.seed = static_cast<uint64_t>(number("a number of 0 or more", 0, (1LL << 62))), c.seed_given = true;
    else if (a == "--runs") c.runs = static_cast<int>(number("a number of runs from 1 to 100000", 1, 100000));
    else if (a == "--character") c.character = static_cast<int>(number("a character 0 to 2", 0, 2));
    else if (a == "--weapon") c.weapon = static_cast<int>(number("a weapon 0 to 12", 0, 12));
    else if (a == "--map") map_text = value("a map"), c.map = static_cast<int>(number_of(map_text, "a map", 0, 1000));
    else if (a == "--hero-level") c.hero_level = static_cast<int>(number("a hero level of 0 or more", 0, 1000));
    else if (a == "--difficulty") c.difficulty = static_cast<int>(number("a difficulty tier 0 to 5", 0, 5));
    else if (a == "--mode") {
      // An empty m is what value() returns when the argument is missing; that error is already
      // set, so no second one is raised for it.
      std::string m = value("survivor or defense");
      if (m == "defense") c.play_mode = game::defense;
      else if (m == "survivor") c.play_mode = game::survivor;
      else if (!m.empty()) fail("--mode: '" + m + "' is not survivor or defense");
    } else if (a == "--hero") c.hero = static_cast<int>(number("a hero 0 to 3", 0, 3));
    else if (a == "--waves") c.waves = static_cast<int>(number("a number of waves from 1 to 1000", 1, 1000));
    else if (a == "--script") script = true, c.script_file = value("a file or -");
    else if (a == "--screenshot") screenshot = true, c.screenshot_file = value("a PNG file");
    else if (a == "--frames") c.frames = static_cast<int>(number("a number of frames", 0, 1000000));
    else if (a == "--scene") c.scene = value("a scene name");
    else fail("unknown option '" + a + "' (see --help)");
  }
  // The survival has two maps; a battle map is checked against the map table when the battle starts.
  if (c.play_mode == game::survivor && c.map > 1) fail("--map: '" + map_text + "' is not a map 0 or 1");
  // Tested after the loop because --mode may come later: "--hero-level 3 --mode defense" is as
  // good as the reverse order. A level of 0 or more means the option was given.
  if (c.play_mode == game::survivor && c.hero_level >= 0) fail("--hero-level is for --mode defense");
  // These two modes leave before the switches are resolved, so "--help --autoplay" does not
  // complain about a lack of --headless. Errors found earlier stay set.
  if (c.run == mode::help || c.run == mode::save_dump) return c;
  // A screenshot with --autoplay is taken from the first run at frame --frames.
  if (script) c.run = mode::script;
  else if (autoplay || c.headless) c.run = mode::autoplay;
  else if (screenshot) c.run = mode::screenshot;
  // Looks at the autoplay switch, not at the resolved mode. A plain --headless also ends up in
  // autoplay mode and passes, while --autoplay alone is refused.
  if ((script || autoplay) && !c.headless) fail("--script and --autoplay need --headless");
  // Uses the resolved mode, so this must stay below the choice of c.run: "--headless --difficulty
  // 3" is accepted because it became autoplay, but adding --script makes it an error, since script
  // wins over autoplay.
  if (c.difficulty && (c.run != mode::autoplay || c.play_mode != game::survivor))
    fail("--difficulty is for the survival autoplay (--headless --autoplay)");
  return c;
}
