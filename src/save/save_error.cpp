/*
 * Builds the message from escaped parts; file_ keeps the raw path, while reason_ is stored
 * escaped.
 */
#include "save/save_error.hpp"

#include "save/printable_text.hpp"

save_error::save_error(const std::string& file, const std::string& reason)
    : std::runtime_error(printable_text::escape(file) + ": " + printable_text::escape(reason)),
      file_(file),
      reason_(printable_text::escape(reason)) {}
