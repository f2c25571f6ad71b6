/*
 * Funnels every message through write(), which counts errors and exceptions, echoes anything above
 * info to stderr while echo is on, then calls the listeners in order of subscription. The
 * listeners, the echo switch and the count live in one state shared by the whole process.
 */
#include "platform/log.hpp"

#include <cstdio>
#include <map>

namespace platform {
namespace {
struct log_state {
  std::map<int, log::listener> listeners;
  int next_token = 1;
  bool echo = true;
  int errors = 0;
};
// Built on first use, so logging also works from the constructors of other static objects.
log_state& state() {
  static log_state s;
  return s;
}
}  // namespace

void log::info(const std::string& s) { write({log_type::info, s, {}}); }
void log::warning(const std::string& s) { write({log_type::warning, s, {}}); }
void log::error(const std::string& s) { write({log_type::error, s, {}}); }
void log::exception(const std::string& what, const std::string& context) {
  write({log_type::exception, what, context});
}

void log::write(const log_message& m) {
  auto& st = state();
  if (m.type == log_type::error || m.type == log_type::exception) ++st.errors;
  if (st.echo && m.type != log_type::info) {
    // Indexed by log_type, so the order must match the enum.
    static const char* names[] = {"info", "warning", "error", "exception"};
    std::fprintf(stderr, "[%s] %s%s%s\n", names[static_cast<int>(m.type)], m.text.c_str(),
                 m.stack_trace.empty() ? "" : " | ", m.stack_trace.c_str());
  }
  auto copy = st.listeners;  // a listener may unsubscribe itself
  // A listener added or removed during this loop takes effect from the next message.
  for (auto& [token, l] : copy) l(m);
}

int log::subscribe(listener l) {
  auto& st = state();
  st.listeners[st.next_token] = std::move(l);
  return st.next_token++;
}
void log::unsubscribe(int token) { state().listeners.erase(token); }
void log::set_echo(bool to_stderr) { state().echo = to_stderr; }
int log::error_count() { return state().errors; }

}  // namespace platform
