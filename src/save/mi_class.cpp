/*
 * Wraps text in the save envelope and unwraps it. Encode pads to whole blocks, enciphers in place
 * and writes Base64; Decode goes the other way and checks each step. The key is fetched from the
 * settings on each run, so no cipher state outlives a call. Text that is not Base64 gives none,
 * while a bad key or bytes that do not decrypt throw, which lets callers tell the cases apart.
 */
#include "save/mi_class.hpp"

#include <mbedtls/base64.h>
#include <mbedtls/des.h>

#include <array>
#include <cstring>
#include <stdexcept>

#include "platform/app_settings.hpp"

namespace {

constexpr std::size_t block = 8;
using key_bytes = std::array<unsigned char, block>;

// KEY_64 and IV_64 are the same text.
key_bytes key_64() {
  const std::string& key = platform::settings().save_cipher_key;
  // size() counts bytes: seven ASCII letters and one two-byte UTF-8 letter make 9 and fail here.
  if (key.size() != block)
    throw std::invalid_argument("save cipher key must be exactly 8 characters, got " + std::to_string(key.size()) +
                                " bytes");
  key_bytes k{};
  for (std::size_t i = 0; i < block; ++i) {
    const auto c = static_cast<unsigned char>(key[i]);
    if (c >= 0x80) throw std::invalid_argument("save cipher key must be 8 ASCII characters");
    k[i] = c;
  }
  return k;
}

// Runs DES-CBC over whole blocks in place.
void des_cbc(int mode, std::string& bytes) {
  const key_bytes key = key_64();
  // mbedtls rewrites the IV buffer as it chains the blocks, so it gets a copy of its own.
  key_bytes iv = key;
  mbedtls_des_context ctx;
  mbedtls_des_init(&ctx);
  // The key schedule depends on the direction and must match the `mode` given to the crypt call.
  if (mode == MBEDTLS_DES_ENCRYPT) mbedtls_des_setkey_enc(&ctx, key.data());
  else mbedtls_des_setkey_dec(&ctx, key.data());
  auto* p = reinterpret_cast<unsigned char*>(bytes.data());
  // Input and output are the same buffer. The length must be a multiple of 8, which both callers
  // see to.
  const int rc = mbedtls_des_crypt_cbc(&ctx, mode, bytes.size(), iv.data(), p, p);
  // Freed before the result is tested, so the throw does not leak the context.
  mbedtls_des_free(&ctx);
  if (rc != 0) throw std::runtime_error("cipher failure " + std::to_string(rc));
}

bool is_base64_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Standard Base64: groups of four, '=' only as the last one or two characters.
bool is_strict_base64(const std::string& s) {
  // "QQ==" has two pads; a third '=' fails as a character outside the alphabet. The empty string
  // passes.
  if (s.size() % 4 != 0) return false;
  std::size_t pad = 0;
  while (pad < 2 && pad < s.size() && s[s.size() - 1 - pad] == '=') ++pad;
  for (std::size_t i = 0; i + pad < s.size(); ++i)
    if (!is_base64_char(s[i])) return false;
  return true;
}

}  // namespace

std::string mi_class::base64_encode(const std::string& bytes) {
  // Four characters for every three bytes begun, plus the zero mbedtls appends: 8 bytes need 13,
  // and the resize cuts that to 12.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  std::size_t len = 0;
  const int rc = mbedtls_base64_encode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &len,
                                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  if (rc != 0) throw std::runtime_error("Base64 encoding failed");
  out.resize(len);
  return out;
}

std::optional<std::string> mi_class::base64_decode(const std::string& text) {
  if (!is_strict_base64(text)) return std::nullopt;
  // An upper bound: "QQ==" reserves 3 bytes and yields 1.
  std::string out(text.size() / 4 * 3, '\0');
  std::size_t len = 0;
  const int rc = mbedtls_base64_decode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &len,
                                       reinterpret_cast<const unsigned char*>(text.data()), text.size());
  if (rc != 0) return std::nullopt;
  out.resize(len);
  return out;
}

std::string mi_class::Encode(const std::string& data) {
  // From 1 to 8, never 0: 5 bytes get 3 more and 8 bytes get 8 more, so the last byte tells the
  // padding's length in each case.
  const std::size_t pad = block - data.size() % block;
  std::string bytes = data;
  bytes.append(pad, static_cast<char>(pad));
  des_cbc(MBEDTLS_DES_ENCRYPT, bytes);
  return base64_encode(bytes);
}

std::optional<std::string> mi_class::Decode(const std::string& data) {
  std::optional<std::string> bytes = base64_decode(data);
  if (!bytes) return std::nullopt;
  key_64();  // a bad key is a setting error even for bytes that cannot decrypt
  if (bytes->empty() || bytes->size() % block != 0) throw std::runtime_error("cipher text does not decrypt");
  des_cbc(MBEDTLS_DES_DECRYPT, *bytes);
  const auto pad = static_cast<unsigned char>(bytes->back());
  // The range test comes first: with at least one whole block present, `size() - pad` cannot drop
  // below zero.
  if (pad < 1 || pad > block) throw std::runtime_error("cipher text does not decrypt");
  for (std::size_t i = bytes->size() - pad; i < bytes->size(); ++i)
    if (static_cast<unsigned char>((*bytes)[i]) != pad) throw std::runtime_error("cipher text does not decrypt");
  return std::string(bytes->data(), bytes->size() - pad);
}
