/*
 * Calls the page's storage script, or does nothing without one.
 */
#include "platform/web/web_storage.hpp"

#include <emscripten.h>

namespace platform::web {

void web_storage::write_out() { EM_ASM(if (Module.ringfallStorage) Module.ringfallStorage.write();); }

}  // namespace platform::web
