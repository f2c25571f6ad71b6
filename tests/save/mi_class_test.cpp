/*
 * Checks that text enciphered by mi_class::Encode comes back through Decode byte for byte, and
 * that other input is turned down. Decode has three separate outcomes for bad input: no value when
 * the base64 is malformed, runtime_error when the decoded bytes do not decrypt, and
 * invalid_argument when the key is unusable. The key is shared state set through set_key, and both
 * directions use it.
 */
#include "save/mi_class.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "save_test_folder.hpp"

namespace {

using mi_class_test = save_test_folder;

TEST_F(mi_class_test, enciphers_a_known_text_under_the_default_key) {
  EXPECT_EQ(mi_class::Encode("{\"a\":1}"), "py7N5uMWJxw=");
  EXPECT_EQ(mi_class::Decode("py7N5uMWJxw="), "{\"a\":1}");
}

TEST_F(mi_class_test, ciphertext_is_whole_blocks_with_one_to_eight_padding_bytes) {
  struct length_case {
    std::size_t text_bytes;
    std::size_t cipher_bytes;
  };
  // Padding is added even to a full block: 7 bytes take one padding byte and stay at 8, while 8
  // bytes take eight more and become 16.
  const length_case cases[] = {{0, 8}, {1, 8}, {2, 8}, {5, 8}, {7, 8}, {8, 16}, {9, 16}, {15, 16}, {16, 24}, {64, 72}};
  for (const auto& c : cases) {
    const std::string text(c.text_bytes, 'x');
    const std::string b64 = mi_class::Encode(text);
    const auto cipher = mi_class::base64_decode(b64);
    ASSERT_TRUE(cipher) << c.text_bytes;
    EXPECT_EQ(cipher->size(), c.cipher_bytes) << c.text_bytes;
    // Base64 turns every started group of 3 bytes into 4 characters: 8 bytes give 4 * (10 / 3) =
    // 12, and 16 bytes give 4 * (18 / 3) = 24.
    EXPECT_EQ(b64.size(), 4 * ((c.cipher_bytes + 2) / 3)) << c.text_bytes;
    EXPECT_EQ(mi_class::Decode(b64), text) << c.text_bytes;
  }
  for (std::size_t n = 1; n <= 7; ++n) EXPECT_EQ(mi_class::Encode(std::string(n, 'a')).size(), 12u) << n;
}

TEST_F(mi_class_test, round_trips_utf8_text_byte_for_byte) {
  const std::string text = "{\"name\":\"存档\",\"emoji\":\"\xF0\x9F\x8E\xAE\"}";
  EXPECT_EQ(mi_class::Decode(mi_class::Encode(text)), text);
}

TEST_F(mi_class_test, same_text_always_gives_the_same_ciphertext) {
  EXPECT_EQ(mi_class::Encode("{\"glod_coin\":12}"), mi_class::Encode("{\"glod_coin\":12}"));
  EXPECT_NE(mi_class::Encode("{\"glod_coin\":12}"), mi_class::Encode("{\"glod_coin\":13}"));
}

TEST_F(mi_class_test, invalid_base64_gives_none) {
  const char* cases[] = {"py7N5uMWJxw",  "py7N5uMWJx=w", "py7N5uMW Jxw=",    "py7N5uMWJxw=\n",  "py7N5uMWJ*w=",
                         "py7N5uMWJ===", "=py7N5uMWJxw", "py7N5uMWJxw=====", "\xE5\xAD\x98\xE6"};
  for (const char* c : cases) EXPECT_EQ(mi_class::Decode(c), std::nullopt) << c;
}

TEST_F(mi_class_test, valid_base64_that_is_not_a_ciphertext_is_an_error) {
  const char* cases[] = {"",                  // no bytes at all
                         "AAAA",              // 3 bytes: not a whole block
                         "AAAAAAAAAAAAAA==",  // 10 bytes
                         "py7N5uMWJyw="};     // last block changed: padding does not check out
  for (const char* c : cases) {
    // Written out instead of EXPECT_THROW so that the message is checked along with the type.
    try {
      mi_class::Decode(c);
      ADD_FAILURE() << "decoded " << c;
    } catch (const std::runtime_error& e) { EXPECT_STREQ(e.what(), "cipher text does not decrypt") << c; }
  }
}

TEST_F(mi_class_test, text_from_another_key_does_not_come_back) {
  set_key("AnotherK");
  const std::string other = mi_class::Encode("{\"a\":1}");
  EXPECT_NE(other, "py7N5uMWJxw=");
  set_key("RopkLawn");
  // Decoding with the wrong key may throw or, if the padding happens to fit, return other text.
  // Both are accepted; back stays empty after a throw.
  std::optional<std::string> back;
  try {
    back = mi_class::Decode(other);
  } catch (const std::runtime_error&) {}
  EXPECT_NE(back, std::optional<std::string>("{\"a\":1}"));
}

TEST_F(mi_class_test, key_must_be_eight_ascii_characters) {
  // The last entry is exactly eight bytes long, so it is refused for not being ASCII, whereas the
  // others have the wrong length.
  const char* keys[] = {"", "Ropk", "RopkLaw", "RopkLawnX", "\xE5\xAD\x98\xE6\xA1\xA3\xE5\xAD"};
  for (const char* k : keys) {
    set_key(k);
    EXPECT_THROW(mi_class::Encode("{}"), std::invalid_argument) << k;
    EXPECT_THROW(mi_class::Decode("py7N5uMWJxw="), std::invalid_argument) << k;
  }
}

}  // namespace
