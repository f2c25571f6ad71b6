/*
 * Drives the game from lines of text and answers each command with one line of JSON. run reads the
 * lines; run_line splits one into words, passes them to dispatch and puts either the returned
 * fields or the message of the exception into the answer, so a failed command does not end the
 * run. Commands act through the engine's input state, its UI and the fields its components
 * reflect, and frames moves the game on by a fixed frame_time. What aim and fire set stays in the
 * console from one command to the next, so the order of the lines matters.
 */
#include "platform/headless/automation_console.hpp"

#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/headless/field_setter.hpp"
#include "platform/headless/json_reflector.hpp"
#include "platform/log.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_dropdown.hpp"
#include "platform/ui_slider.hpp"
#include "platform/ui_system.hpp"
#include "platform/ui_text.hpp"
#include "platform/world_space_button.hpp"

namespace platform {
namespace {

struct console_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void need(const std::vector<std::string>& a, size_t n, const char* usage) {
  if (a.size() != n) throw console_error(std::string("usage: ") + usage);
}

int to_int(const std::string& s) {
  size_t used = 0;
  int v = 0;
  try {
    v = std::stoi(s, &used);
  } catch (...) { used = 0; }
  // The number must take up the whole word: in "12x" stoi stops after 2 of 3 letters, so the word
  // is refused. One too large for an int throws, and used is then 0.
  if (used != s.size() || v < 0) throw console_error("'" + s + "' is not a count");
  return v;
}

float to_float(const std::string& s) {
  size_t used = 0;
  float v = 0;
  try {
    v = std::stof(s, &used);
  } catch (...) { used = 0; }
  // stof accepts "nan" and "inf" as well, hence the second test.
  if (used != s.size() || !std::isfinite(v)) throw console_error("'" + s + "' is not a number");
  return v;
}

// Words split at spaces; "double quotes" keep spaces inside one word ("Main Camera").
std::vector<std::string> split_words(const std::string& line) {
  std::vector<std::string> w;
  std::string cur;
  // any says that a word has begun, even one without letters: a pair of quotes with nothing
  // between gives an empty word, a run of spaces gives none. Quotes may open inside a word, so a"b
  // c"d is the one word ab cd.
  bool quoted = false, any = false;
  for (char ch : line) {
    if (ch == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (ch == ' ' || ch == '\t' || ch == '\r')) {
      if (any) w.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += ch;
      any = true;
    }
  }
  if (quoted) throw console_error("unclosed quote");
  if (any) w.push_back(cur);
  return w;
}

// `set PATH value V` on a slider or drop-down moves it as the player would (listeners run).
bool set_widget_value(game_object& o, const std::string& field, const std::string& value) {
  if (field != "value") return false;
  if (auto* s = o.get_component<ui_slider>()) {
    s->set_value(to_float(value));
    return true;
  }
  if (auto* d = o.get_component<ui_dropdown>()) {
    int v = to_int(value);
    // Only the upper end is tested, as to_int has already refused negative numbers.
    if (v >= static_cast<int>(d->options.size()))
      throw console_error("the drop-down has " + std::to_string(d->options.size()) + " options");
    d->set_value(v);
    return true;
  }
  return false;
}

// Where a line stops being UTF-8 (an index into it), or npos when all of it is.
size_t first_bad_utf8(const std::string& s) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = byte(i);
    // n is the number of bytes that must follow the first; 4 marks a byte that cannot begin a
    // character.
    size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
    if (n == 4 || i + n >= s.size()) return i;
    // The mask keeps the payload bits of the first byte. For C3 A9, n is 1 and cp starts as 3; the
    // loop then makes it (3 << 6) | 0x29, which is 0xE9.
    uint32_t cp = n == 0 ? c : c & (0x3F >> n);
    for (size_t k = 1; k <= n; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr uint32_t least[] = {0, 0x80, 0x800, 0x10000};
    // Refuses values written with more bytes than they need (C0 80 gives 0, below the least 0x80
    // for two bytes), values past the end of Unicode, and surrogate halves.
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += n + 1;
  }
  return std::string::npos;
}

game_object& object_at(engine& e, const std::string& path) {
  game_object* o = e.find(path, true);
  if (!o) throw console_error("no object at '" + path + "'");
  return *o;
}

}  // namespace

std::string automation_console::scene_named(const engine& e, const std::string& word) {
  // Names go before indices, so a scene whose name is a number is still reached by it.
  if (e.has_scene(word)) return word;
  const auto& scenes = e.scenes();
  // At most five digits, so stoul below can neither throw nor overflow.
  if (!word.empty() && word.size() < 6 && word.find_first_not_of("0123456789") == std::string::npos) {
    const size_t index = std::stoul(word);
    if (index < scenes.size()) return scenes[index].name;
  }
  std::string list;
  for (size_t i = 0; i < scenes.size(); ++i) list += (i ? ", " : "") + std::to_string(i) + " " + scenes[i].name;
  throw std::invalid_argument("no scene '" + word + "'; the scenes are " + list);
}

int automation_console::run(std::istream& in, std::ostream& out) {
  std::string line;
  int number = 0, failures = 0;
  while (std::getline(in, line)) {
    // Blank lines and those starting with # count too, so the number in an answer is the line's
    // place in the input.
    ++number;
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    result r = run_line(line, number);
    if (!r.value("ok", false)) ++failures;
    // Texts from the game (a name, a save's field) may hold bytes that are not UTF-8: shown replaced.
    out << r.dump(-1, ' ', false, result::error_handler_t::replace) << '\n';
    // Whoever reads the answers through a pipe gets each one before the next command is read.
    out.flush();
    if (engine_.quit_requested()) break;
  }
  return failures;
}

automation_console::result automation_console::run_line(const std::string& line, int number) {
  result r;
  r["line"] = number;
  std::vector<std::string> words;
  try {
    if (size_t bad = first_bad_utf8(line); bad != std::string::npos) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(line[bad]));
      throw console_error(std::string("the line is not UTF-8 (byte ") + hex + " at column " + std::to_string(bad + 1) +
                          "); nothing was done");
    }
    words = split_words(line);
    // Set before dispatch, so the answer to a failed command names it too.
    r["command"] = words.empty() ? "" : words[0];
    if (words.empty()) throw console_error("empty command");
    std::vector<std::string> args(words.begin() + 1, words.end());
    result body = dispatch(words[0], args);
    r["ok"] = true;
    // These are copied last: a command that returns a field called "line" or "ok" replaces the one
    // set here.
    for (auto& [k, v] : body.items()) r[k] = v;
  } catch (const std::exception& e) {
    r["ok"] = false;
    r["error"] = "line " + std::to_string(number) + ": " + e.what();
  }
  return r;
}

void automation_console::too_slow_to_step() const {
  const time_info& t = engine_.time();
  // Asks whether max_frames_per_step frames bring enough scaled time for one step. Say both
  // frame_time and fixed_delta_time are 0.02: at speed 0.01 a frame adds 0.0002, so a step takes
  // about 100 frames. Speed 0 passes, as a pause is left to the caller.
  if (t.time_scale <= 0 || static_cast<double>(frame_time) * t.time_scale * max_frames_per_step >= t.fixed_delta_time)
    return;
  throw console_error("the game speed " + std::to_string(t.time_scale) + " is too small: a step would take more than " +
                      std::to_string(max_frames_per_step) + " frames (" + std::to_string(t.fixed_step_count) +
                      " steps so far)");
}

void automation_console::frames(int n) {
  for (int i = 0; i < n; ++i) {
    input_state& in = engine_.input();
    bool was = in.mouse_held[0];
    in.mouse_held[0] = fire_;
    // Press and release are raised only where fire_ differs from the held flag, so holding fire
    // over many frames does not press again in each.
    if (fire_ && !was) in.mouse_down[0] = true;
    if (!fire_ && was) in.mouse_up[0] = true;
    // The aim is a point in the world, turned into a screen position anew for each frame because
    // the camera may have moved.
    if (aiming_)
      if (camera* c = engine_.main_camera()) in.mouse_position = c->world_to_screen({aim_x_, aim_y_, 0});
    engine_.frame(frame_time);
  }
}

namespace {
// The UI's own components (texts, images, buttons, their placement); the others are the world's
// (bodies, colliders, sprites, sounds).
bool is_widget(const component& c) {
  const std::string_view n = c.type_name();
  return n.starts_with("ui_") || n == "rect_transform" || n == "layout_group";
}
}  // namespace

automation_console::result automation_console::dump(const std::string& path) {
  game_object& o = object_at(engine_, path);
  result r;
  r["path"] = o.path();
  r["active"] = o.active_in_hierarchy();
  r["active_self"] = o.active_self();
  // Position and rotation are shown in world terms, scale as the object's own local value.
  vec3 p = o.position(), s = o.local_scale();
  r["position"] = {p.x, p.y, p.z};
  r["rotation"] = o.rotation();
  r["scale"] = {s.x, s.y, s.z};
  result children = result::array();
  for (auto* c : o.children())
    if (!c->destroy_pending()) children.push_back(c->name);
  r["children"] = children;
  result b = result::object(), w = result::object(), e = result::object();
  for (auto& c : o.components()) {
    if (c->removed()) continue;
    json_reflector jr;
    c->reflect(jr);
    result& group = c->is_behaviour() ? b : is_widget(*c) ? w : e;
    // A behaviour without fields is still listed, so the dump shows that it is there; other
    // components without fields are left out.
    if (jr.out.empty() && !c->is_behaviour()) continue;
    // A second component of one class on the object: "box_collider2d#2".
    std::string key = c->type_name();
    for (int n = 2; group.contains(key); ++n) key = std::string(c->type_name()) + "#" + std::to_string(n);
    group[key] = jr.out;
  }
  r["behaviours"] = b;
  r["widgets"] = w;
  r["components"] = e;
  return r;
}

// What the screen shows as text, in drawing order: texts, and the choices of drop-downs (all of them
// while a list is open), world-space canvases included.
automation_console::result automation_console::drawn_texts() const {
  result out = result::array();
  std::vector<game_object*> order, roots;
  engine_.ui().collect_draw_order(order);
  engine_.ui().collect_world_canvases(roots);
  // World canvases are appended to the same list, so their texts come after those of the screen.
  for (auto* root : roots) ui_system::collect_tree(*root, order);
  for (game_object* o : order) {
    if (auto* t = o->get_component<ui_text>(); t && t->enabled() && !t->text.empty())
      out.push_back({{"path", o->path()}, {"text", t->text}});
    if (auto* d = o->get_component<ui_dropdown>(); d && d->enabled())
      for (int i = 0; i < static_cast<int>(d->options.size()); ++i)
        if (d->expanded || i == d->value())
          out.push_back({{"path", o->path()}, {"text", d->options[static_cast<size_t>(i)]}});
  }
  return out;
}

automation_console::result automation_console::dispatch(const std::string& name, const std::vector<std::string>& a) {
  result r = result::object();
  input_state& in = engine_.input();
  if (name == "scene") {
    need(a, 1, "scene NAME|INDEX");
    // The engine keeps the game speed across loads; the console starts a scene at speed 1, as the
    // game's own ways out of a paused or lost battle do.
    const std::string scene = scene_named(engine_, a[0]);
    // The name has been resolved by now, so an unknown scene throws with speed and scene left as
    // they were.
    engine_.time().time_scale = 1;
    engine_.load_scene_now(scene);
    engine_.frame(0);  // the new scene's starts run (buttons get their actions), no time passes
    r["scene"] = engine_.active_scene_name();
  } else if (name == "frames") {
    need(a, 1, "frames N");
    frames(to_int(a[0]));
    r["frame"] = engine_.time().frame_count;
  } else if (name == "steps") {
    need(a, 1, "steps N");
    int n = to_int(a[0]);
    // steps 0 is allowed in a pause and just reports the counters.
    if (n > 0 && engine_.time().time_scale <= 0) throw console_error("the game is paused (game speed 0): no steps run");
    too_slow_to_step();
    int64_t target = engine_.time().fixed_step_count + n;
    int idle = 0;  // frames in a row that ran no step: the speed may change under the steps
    // A frame may run several steps, so the count can end above the target. If the game pauses
    // itself on the way the loop ends early, and the answer shows the count it reached.
    while (engine_.time().fixed_step_count < target && engine_.time().time_scale > 0) {
      const int64_t before = engine_.time().fixed_step_count;
      frames(1);
      idle = engine_.time().fixed_step_count == before ? idle + 1 : 0;
      // Throws only if the present speed is too small; otherwise the loop goes on.
      if (idle > max_frames_per_step) too_slow_to_step();
    }
    r["steps"] = engine_.time().fixed_step_count;
    r["game_time"] = engine_.time().time;
  } else if (name == "click") {
    need(a, 1, "click PATH");
    game_object& o = object_at(engine_, a[0]);
    auto* b = o.get_component<ui_button>();
    // Asked before the click, so a button nobody listens to is reported instead of seeming to
    // work.
    if (b && b->listener_count() == 0) throw console_error("'" + a[0] + "' has no action yet");
    auto* w = o.get_component<world_space_button>();
    if (!b && w && w->onClick.empty()) throw console_error("'" + a[0] + "' has no action yet");
    int errors = log::error_count();
    if (!engine_.ui().simulate_click(o)) throw console_error("'" + a[0] + "' is not an active, interactable button");
    // An error logged during the click is taken as the failure of its action, hence the count from
    // before it.
    if (log::error_count() != errors) throw console_error("the action of '" + a[0] + "' failed (see the log)");
    // One frame runs, so the next command sees what the click has set going.
    frames(1);
  } else if (name == "key") {
    need(a, 1, "key NAME");
    in.keys_down.insert(a[0]);
    in.keys_held.insert(a[0]);
    frames(1);
    // The key is let go after a single frame, so a command cannot hold it down for longer.
    in.keys_held.erase(a[0]);
  } else if (name == "move") {
    need(a, 2, "move X Y");
    // Only stores the axes; they are felt in the frames that a later command runs.
    in.horizontal = to_float(a[0]);
    in.vertical = to_float(a[1]);
  } else if (name == "aim") {
    need(a, 2, "aim X Y");
    aiming_ = true;
    aim_x_ = to_float(a[0]);
    aim_y_ = to_float(a[1]);
  } else if (name == "fire") {
    need(a, 1, "fire on|off");
    if (a[0] != "on" && a[0] != "off") throw console_error("usage: fire on|off");
    fire_ = a[0] == "on";
  } else if (name == "dump") {
    need(a, 1, "dump PATH");
    r = dump(a[0]);
  } else if (name == "set") {
    if (a.size() < 3) throw console_error("usage: set PATH FIELD VALUE");
    game_object& o = object_at(engine_, a[0]);
    std::string value = a[2];
    // The other words are joined by single spaces, so a text of several words needs no quotes
    // unless it has runs of spaces to keep.
    for (size_t i = 3; i < a.size(); ++i) value += " " + a[i];
    bool done = false;
    // Behaviours first, then the widgets, each in the order they were added.
    for (int pass = 0; pass < 2 && !done; ++pass) {
      // Tried before the plain fields of the widgets, so that "value" goes through set_value and
      // not straight into the field.
      if (pass == 1 && set_widget_value(o, a[1], value)) {
        r["widget"] = o.get_component<ui_slider>() ? "ui_slider" : "ui_dropdown";
        done = true;
        break;
      }
      for (auto& c : o.components()) {
        if (c->removed() || c->is_behaviour() != (pass == 0)) continue;
        field_setter fs(a[1], value);
        c->reflect(fs);
        if (!fs.found) continue;
        // The first component that has the field settles the matter: if it refuses the value the
        // command fails, and later components with a field of that name are not tried.
        if (!fs.error.empty()) throw console_error(fs.error);
        done = true;
        r[pass == 0 ? "behaviour" : is_widget(*c) ? "widget" : "component"] = c->type_name();
        break;
      }
    }
    if (!done) throw console_error("'" + a[0] + "' has no field '" + a[1] + "'");
  } else if (name == "find") {
    need(a, 1, "find TYPE");
    // An object with two behaviours of the type is listed twice.
    result paths = result::array();
    for (auto* b : engine_.behaviours())
      if (!b->removed() && b->type_name() == a[0]) paths.push_back(b->owner().path());
    r["paths"] = paths;
  } else if (name == "focus") {
    game_object* f = engine_.ui().focused();
    // Without a focused object the field is there as null, which a reader can tell from a path.
    r["focus"] = f ? result(f->path()) : result(nullptr);
  } else if (name == "texts") {
    r["texts"] = drawn_texts();
  } else if (auto it = extra_.find(name); it != extra_.end()) {
    // Reached only when no built-in name has matched, so an added command cannot replace one of
    // those.
    r = it->second(a);
  } else {
    throw console_error("unknown command '" + name + "'");
  }
  return r;
}

}  // namespace platform
