/*
 * Pins down the byte layout of the save record by comparing written records with hand-built bytes,
 * then feeds the reader cut and altered ones. A record is a fixed start of 22 bytes, a length
 * prefix of variable size, the text and one end byte. The constants for the fixed start serve both
 * the layout test and the hand-made bad records, so a change of format shows up in both.
 */
#include "save/binary_record.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Takes ints so that values above 0x7F can be listed without a narrowing error. A zero in the list
// becomes a real byte of the string.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(static_cast<char>(b));
  return s;
}

// 17 bytes; with the 5 of string_start the length prefix begins at offset 22, the number used
// throughout these tests.
const std::string header = bytes({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});
const std::string string_start = bytes({0x06, 1, 0, 0, 0});

TEST(binary_record, writes_the_exact_layout) {
  const std::string expected = header + string_start + bytes({3}) + "abc" + bytes({0x0B});
  EXPECT_EQ(binary_record::write("abc"), expected);
  EXPECT_EQ(binary_record::write("abc").size(), 22u + 1 + 3 + 1);
}

TEST(binary_record, length_prefix_takes_seven_bits_a_byte) {
  struct prefix_case {
    uint32_t n;
    std::string prefix;
  };
  // Each byte holds seven bits, lowest first, and its top bit says that another follows. For 300
  // the low seven bits are 44 (0x2C), which becomes 0xAC with the top bit set, and the remaining 2
  // is the last byte. The other values sit on both sides of each change in prefix size.
  const prefix_case cases[] = {{0, bytes({0x00})},
                               {127, bytes({0x7F})},
                               {128, bytes({0x80, 0x01})},
                               {300, bytes({0xAC, 0x02})},
                               {16383, bytes({0xFF, 0x7F})},
                               {16384, bytes({0x80, 0x80, 0x01})},
                               {2097151, bytes({0xFF, 0xFF, 0x7F})},
                               {2097152, bytes({0x80, 0x80, 0x80, 0x01})}};
  for (const auto& c : cases) EXPECT_EQ(binary_record::encode_length(c.n), c.prefix) << c.n;

  for (std::size_t n : {127u, 128u, 16384u}) {
    const std::string text(n, 'Q');
    const std::string rec = binary_record::write(text);
    // The prefix size expected for n, worked out apart from encode_length so that the total size
    // is checked independently.
    const std::size_t k = n < 128 ? 1 : n < 16384 ? 2 : 3;
    EXPECT_EQ(rec.substr(22, k), binary_record::encode_length(static_cast<uint32_t>(n))) << n;
    EXPECT_EQ(rec.size(), 22 + k + n + 1) << n;
    EXPECT_EQ(binary_record::read(rec), text) << n;
  }
}

TEST(binary_record, every_cut_short_record_is_an_error) {
  // 130 characters need a two-byte prefix, so the cuts also fall between the prefix bytes. The
  // record has 22 + 2 + 130 + 1 = 155 bytes, and lengths 0 to 154 must all throw.
  const std::string rec = binary_record::write(std::string(130, 'z'));
  for (std::size_t len = 0; len < rec.size(); ++len)
    EXPECT_THROW(binary_record::read(rec.substr(0, len)), std::runtime_error) << len;
}

TEST(binary_record, malformed_records_say_what_is_wrong) {
  const std::string good = binary_record::write("abc");
  struct bad_case {
    const char* name;
    std::string input;
    const char* reason;
  };
  std::string bad_header = good;
  bad_header[0] = 0x01;
  std::string other_version = good;
  // Offset 9 holds the major version, hence "version 2.0" in the expected message. Offsets 17 and
  // 18, changed below, are the root object's type and its id.
  other_version[9] = 2;
  std::string not_string = good;
  not_string[17] = 0x05;
  std::string other_id = good;
  other_id[18] = 2;
  std::string no_end = good;
  no_end.back() = 0x0C;
  // The length cases mark the limits. FF FF FF FF 07 is 2147483647, a valid 31-bit length that the
  // data cannot fill, so it counts as truncated. With 0F as the last byte the value needs 32 bits,
  // and a sixth byte is too many; both are bad lengths.
  const bad_case cases[] = {
      {"empty", "", "not a save record (empty file)"},
      {"bad header", bad_header, "not a save record (bad header)"},
      {"text", "just some text here, long enough", "not a save record (bad header)"},
      {"version", other_version, "not a save record (version 2.0)"},
      {"root is a class", not_string, "root object is not a string"},
      {"root id", other_id, "root object is not a string"},
      {"huge length", header + string_start + bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}) + "abc" + bytes({0x0B}),
       "not a save record (truncated)"},
      {"length over 31 bits", header + string_start + bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) + "abc",
       "not a save record (bad string length)"},
      {"length of six bytes", header + string_start + bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}) + "abc",
       "not a save record (bad string length)"},
      {"no end of stream", no_end, "not a save record (no end of stream)"},
      {"trailing bytes", good + "x", "not a save record (data after end of stream)"},
  };
  for (const auto& c : cases) {
    try {
      binary_record::read(c.input);
      // Reached only if read returned without throwing; without it a record wrongly accepted would
      // pass unnoticed.
      ADD_FAILURE() << c.name << " was read";
    } catch (const std::runtime_error& e) { EXPECT_STREQ(e.what(), c.reason) << c.name; }
  }
}

}  // namespace
