#pragma once
#include <cstdint>
#include <string>

// The one-string binary object-graph record that wraps the Base64 text of a save file:
//   0x00, root id 1, header id -1, version 1.0   (stream header, int32 little-endian)
//   0x06, object id 1, length (7 bits a byte, low group first), the text's bytes   (string object)
//   0x0B                                         (end of stream)
class binary_record {
 public:
  static std::string write(const std::string& text);

  // The root string of a record. Throws std::runtime_error saying what is wrong ("not a save
  // record (bad header)", "root object is not a string", ...) for anything but a whole record;
  // never reads past the end of `bytes`.
  static std::string read(const std::string& bytes);

  // The variable-length unsigned integer of a string's length.
  static std::string encode_length(uint32_t n);
};
