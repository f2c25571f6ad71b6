/*
 * Keeps the one process-wide settings object, built with its defaults on first use.
 */
#include "platform/app_settings.hpp"

namespace platform {
namespace {
app_settings& storage() {
  static app_settings s;
  return s;
}
}  // namespace

const app_settings& settings() { return storage(); }
void set_settings(const app_settings& s) { storage() = s; }

}  // namespace platform
