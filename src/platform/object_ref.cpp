/*
 * Passes the liveness check of object_ref on to the engine's slot_alive.
 */
#include "platform/object_ref.hpp"

#include "platform/engine.hpp"

namespace platform {

bool object_slot_alive(const engine& e, uint32_t slot, uint32_t generation) { return e.slot_alive(slot, generation); }

}  // namespace platform
