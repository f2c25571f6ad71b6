#pragma once
#include <charconv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/component.hpp"
#include "platform/field_range.hpp"
#include "platform/math.hpp"
#include "platform/object_template.hpp"

namespace platform {

class game_object;

// Visits the public fields of a component or record by name, for the automation console's dump and
// set and for the check that every public field is listed. A class lists each field once:
//   r.field("hp", hp);                        any supported type, nested records and lists included
//   r.field("creat_enemy_num", n, {1, 100});  a number with the values it can sensibly hold
//   r.shown("shown_panel", panel_name(p));    a value worked out from private state: shown, never set
//   r.field_via("bullet", bullet, [&](bool b) { set_bullet(b); });
//                                             a field set through the class's own setter
//   r.shown("velocity", velocity(), [&](vec2 v) { set_velocity(v); });
//                                             worked out, and set through the class's own setter
//   r.shown_record("flags", [&] { ... });     a record of worked-out values (r.shown inside)
//   r.fixed("body_type", type);               a public field the console shows but must not write
// Supported: bool, int32_t, uint32_t, float, double, std::string, enums (as numbers), vec2, vec3,
// color, object_ref and component or object pointers (as paths), templates (as their names),
// std::function (set or not), records with a static `visit(self, f)` (nested objects), maps and
// every container with size() and [] (lists).
class reflector {
 public:
  enum class kind { record, list };
  virtual ~reflector() = default;

  template <class T>
  void field(const char* name, T& v) {
    visit(name, v, limits_of<T>());
  }
  template <class T>
  void field(const char* name, T& v, field_range range) {
    visit(name, v, &range);
  }
  template <class T>
  void shown(const char* name, const T& v) {
    std::remove_cv_t<T> copy(v);
    ++shown_;
    visit(name, copy, nullptr);
    --shown_;
  }
  // A public field whose set goes through the class's setter (given a changed copy), so the live
  // engine state follows it.
  template <class T, class Apply>
  void field_via(const char* name, const T& v, Apply&& apply) {
    std::remove_cv_t<T> copy(v);
    visit(name, copy, limits_of<std::remove_cv_t<T>>());
    if (!same(copy, v)) apply(copy);
  }
  template <class T, class Apply>
  void field_via(const char* name, const T& v, field_range range, Apply&& apply) {
    std::remove_cv_t<T> copy(v);
    visit(name, copy, &range);
    if (!same(copy, v)) apply(copy);
  }
  // A worked-out value that can be set: a changed copy goes to `apply`, the class's own setter, so
  // the class keeps its state consistent (and may refuse the value).
  template <class T, class Apply>
  void shown(const char* name, const T& v, Apply&& apply) {
    std::remove_cv_t<T> copy(v);
    ++through_;
    visit(name, copy, limits_of<std::remove_cv_t<T>>());
    --through_;
    if (!same(copy, v)) apply(copy);
  }
  template <class T, class Apply>
  void shown(const char* name, const T& v, field_range range, Apply&& apply) {
    std::remove_cv_t<T> copy(v);
    ++through_;
    visit(name, copy, &range);
    --through_;
    if (!same(copy, v)) apply(copy);
  }
  // A record of worked-out values, each given by `each` with r.shown.
  template <class Each>
  void shown_record(const char* name, Each&& each) {
    ++through_;
    if (enter(name, kind::record)) {
      each();
      leave();
    }
    --through_;
  }
  // A public field shown but never set: writing it directly would leave the engine inconsistent.
  template <class T>
  void fixed(const char* name, const T& v) {
    std::remove_cv_t<T> copy(v);
    ++fixed_;
    visit(name, copy, nullptr);
    --fixed_;
  }

  // What a concrete reflector implements: leaves, and records and lists it may step into.
  virtual void value(const char* name, bool& v) = 0;
  virtual void value(const char* name, int32_t& v, const field_range* r) = 0;
  virtual void value(const char* name, uint32_t& v, const field_range* r) = 0;
  virtual void value(const char* name, float& v, const field_range* r) = 0;
  virtual void value(const char* name, double& v, const field_range* r) = 0;
  virtual void value(const char* name, std::string& v) = 0;
  // Read-only leaves: an object's path, and a label (a template's name); null when absent.
  virtual void reference(const char* name, const game_object* o) = 0;
  virtual void label(const char* name, const std::string* text) = 0;
  // Elements of a list are named by their index ("0", "1", ...). False skips the contents.
  virtual bool enter(const char* name, kind k) = 0;
  virtual void leave() = 0;

 protected:
  // Inside a value that cannot be set (a `shown` value, a map, an enum without a range, what a
  // pointer points to): setting it is refused.
  bool read_only() const { return shown_ + fixed_ > 0; }
  // Inside a `shown` value (settable or not): worked out, not a field.
  bool showing() const { return shown_ + through_ > 0; }

 private:
  template <class T>
  static constexpr bool always_false = false;
  template <class T, template <class...> class Of>
  struct is_a : std::false_type {};
  template <template <class...> class Of, class... A>
  struct is_a<Of<A...>, Of> : std::true_type {};

  template <class T>
  static const field_range* limits_of() {
    if constexpr (requires { field_limits<T>::range; }) return &field_limits<T>::range;
    else return nullptr;
  }
  // Bit for bit, so a NaN that nobody changed is not "changed".
  template <class T>
  static bool same(const T& a, const T& b) {
    if constexpr (std::is_trivially_copyable_v<T>) return std::memcmp(&a, &b, sizeof(T)) == 0;
    else return a == b;
  }
  template <class T>
  static const game_object* object_of(T* p) {
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<component, std::remove_cv_t<T>>) return &p->owner();
    else return p;
  }

  template <class T>
  void visit(const char* name, T& v, const field_range* r) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, std::string>) {
      value(name, v);
    } else if constexpr (std::is_same_v<U, int32_t> || std::is_same_v<U, uint32_t> || std::is_same_v<U, float> ||
                         std::is_same_v<U, double>) {
      value(name, v, r);
    } else if constexpr (std::is_enum_v<U>) {
      static_assert(sizeof(U) <= sizeof(int32_t), "enums are shown as 32-bit numbers");
      int32_t i = static_cast<int32_t>(v);
      const int32_t before = i;
      if (!r) ++fixed_;
      value(name, i, r);
      if (!r) --fixed_;
      if (i != before) v = static_cast<U>(i);
    } else if constexpr (std::is_same_v<U, vec2>) {
      if (enter(name, kind::list)) value("0", v.x, r), value("1", v.y, r), leave();
    } else if constexpr (std::is_same_v<U, vec3>) {
      if (enter(name, kind::list)) value("0", v.x, r), value("1", v.y, r), value("2", v.z, r), leave();
    } else if constexpr (std::is_same_v<U, color>) {
      if (enter(name, kind::list))
        value("0", v.r, r), value("1", v.g, r), value("2", v.b, r), value("3", v.a, r), leave();
    } else if constexpr (std::is_pointer_v<U>) {
      using P = std::remove_cv_t<std::remove_pointer_t<U>>;
      static const std::string set = "set";
      if constexpr (std::is_same_v<P, object_template>) {
        label(name, v ? &v->name : nullptr);
      } else if constexpr (std::is_base_of_v<component, P> || std::is_same_v<P, game_object>) {
        reference(name, object_of(v));
      } else if constexpr (requires(P & p) { P::visit(p, [](const char*, auto&) {}); }) {
        if (!v) return label(name, nullptr);
        fixed(name, *v);  // a record behind a pointer is shown, never set
      } else {
        label(name, v ? &set : nullptr);
      }
    } else if constexpr (is_a<U, std::function>::value) {
      static const std::string set = "function";
      label(name, v ? &set : nullptr);
    } else if constexpr (is_a<U, std::shared_ptr>::value || is_a<U, std::unique_ptr>::value) {
      static const std::string set = "set";
      using P = std::remove_cv_t<typename U::element_type>;
      if constexpr (requires(P & p) { P::visit(p, [](const char*, auto&) {}); }) {
        if (!v) return label(name, nullptr);
        fixed(name, *v);  // a record behind a pointer is shown, never set
      } else {
        label(name, v ? &set : nullptr);
      }
    } else if constexpr (requires {
                           v.get();
                           v.reset();
                         }) {  // object_ref
      reference(name, object_of(v.get()));
    } else if constexpr (requires { U::visit(v, [](const char*, auto&) {}); }) {
      if (!enter(name, kind::record)) return;
      // A range given to a record holds for its numbers (a rectangle's corners); its enums keep theirs.
      U::visit(v, [&](const char* key, auto& f) {
        using F = std::remove_cvref_t<decltype(f)>;
        visit(key, f, r && !std::is_enum_v<F> ? r : limits_of<F>());
      });
      leave();
    } else if constexpr (requires {
                           v.begin()->first;
                           v.begin()->second;
                         }) {  // maps: shown only
      if (!enter(name, kind::record)) return;
      ++fixed_;
      for (auto& [k, e] : v) {
        auto copy = e;
        if constexpr (std::is_integral_v<std::remove_cvref_t<decltype(k)>>) visit(std::to_string(k).c_str(), copy, r);
        else visit(std::string(k).c_str(), copy, r);
      }
      --fixed_;
      leave();
    } else if constexpr (requires {
                           v.size();
                           v[0];
                         }) {
      if (!enter(name, kind::list)) return;
      for (std::size_t i = 0; i < v.size(); ++i) {
        char index[24];
        *std::to_chars(index, index + sizeof index - 1, i).ptr = '\0';
        visit(index, v[i], r);
      }
      leave();
    } else {
      static_assert(always_false<T>, "the console cannot show this type: give it a case in platform::reflector");
    }
  }

  int shown_ = 0;
  int fixed_ = 0;
  int through_ = 0;  // inside a worked-out value with a setter
};

}  // namespace platform
