#pragma once
#include <optional>
#include <string>

// The cipher envelope of the save files: JSON text <-> Base64 of DES-CBC with PKCS#7 padding.
// Key and IV are the same 8 bytes, the save cipher key of the build settings (default "RopkLawn").
class mi_class {
 public:
  // Base64 of the enciphered text (1 to 8 bytes of padding, so a multiple of 8 bytes).
  // Throws std::invalid_argument when the cipher key is not 8 ASCII characters.
  static std::string Encode(const std::string& data);

  // The plain text, or none when `data` is not valid Base64 (standard alphabet, '=' padding,
  // no line breaks). Throws std::runtime_error "cipher text does not decrypt" when the bytes are not
  // whole blocks or the padding is wrong (a damaged file or one written under another key), and
  // std::invalid_argument when the cipher key is not 8 ASCII characters.
  static std::optional<std::string> Decode(const std::string& data);

  // Base64 alone, without the cipher.
  static std::string base64_encode(const std::string& bytes);
  static std::optional<std::string> base64_decode(const std::string& text);
};
