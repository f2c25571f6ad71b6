/*
 * Forwards sequence calls to the engine, which holds the sequences; starting one and stopping all
 * name this behaviour as owner, the rest go by id.
 */
#include "platform/behaviour.hpp"

#include "platform/engine.hpp"

namespace platform {

sequence_id behaviour::start_sequence(sequence s) { return world().start_sequence(*this, std::move(s)); }
void behaviour::stop_sequence(sequence_id id) { world().stop_sequence(id); }
bool behaviour::sequence_running(sequence_id id) const { return world().sequence_running(id); }
void behaviour::stop_all_sequences() { world().stop_sequences(*this); }

}  // namespace platform
