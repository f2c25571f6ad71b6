#include "platform/behaviour.hpp"

#include "platform/engine.hpp"

namespace platform {

void behaviour::start_sequence(sequence s) { world().start_sequence(*this, std::move(s)); }
void behaviour::stop_all_sequences() { world().stop_sequences(*this); }

}  // namespace platform
