#pragma once
#include <string>

#include "save/binary_record.hpp"
#include "save/mi_class.hpp"

// The bytes of a save file holding `json_text` under the current key, and the text back out of a file.
inline std::string envelope(const std::string& json_text) { return binary_record::write(mi_class::Encode(json_text)); }

inline std::string open_envelope(const std::string& file_bytes) {
  return mi_class::Decode(binary_record::read(file_bytes)).value();
}
