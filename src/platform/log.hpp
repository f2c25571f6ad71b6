#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class log_type { info, warning, error, exception };

struct log_message {
  log_type type = log_type::info;
  std::string text;         // the message
  std::string stack_trace;  // context of an exception (callback and object), may be empty
};

// The engine log: messages go to the subscribers (debug display, tests) and warnings and worse to stderr.
class log {
 public:
  using listener = std::function<void(const log_message&)>;
  static void info(const std::string& s);
  static void warning(const std::string& s);
  static void error(const std::string& s);
  static void exception(const std::string& what, const std::string& context);
  static void write(const log_message& m);
  static int subscribe(listener l);  // returns a token for unsubscribe
  static void unsubscribe(int token);
  static void set_echo(bool to_stderr);  // echo warnings and worse to stderr (default on)
  static int error_count();              // errors and exceptions since start (tests, soak)
};

}  // namespace platform
