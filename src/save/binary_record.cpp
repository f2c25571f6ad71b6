/*
 * Wraps one string in a small binary frame and takes it out again. write lays down a header byte,
 * four integers, a string marker with its id, the length, the text and an end byte; read walks the
 * same order with a cursor and throws at the first mismatch, so a caller gets the whole text or an
 * exception.
 */
#include "save/binary_record.hpp"

#include <limits>
#include <stdexcept>

namespace {

constexpr unsigned char stream_header = 0;
constexpr unsigned char string_object = 6;
constexpr unsigned char end_of_stream = 11;
constexpr int32_t root_id = 1;
constexpr int32_t no_header_id = -1;
constexpr int32_t major_version = 1;
constexpr int32_t minor_version = 0;
constexpr std::size_t max_length_bytes = 5;  // 32 bits in 7-bit groups

// Lowest byte first: 1 becomes 01 00 00 00 and -1 becomes FF FF FF FF.
void put_int32(std::string& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

[[noreturn]] void malformed(const std::string& what) { throw std::runtime_error("not a save record (" + what + ")"); }

// Reads forward through the record, checking every byte it takes is there.
class cursor {
 public:
  explicit cursor(const std::string& bytes) : bytes_(bytes) {}

  // Cannot wrap below zero, because each read checks what is left before it moves pos_.
  std::size_t left() const { return bytes_.size() - pos_; }

  unsigned char byte() {
    if (left() < 1) malformed("truncated");
    return static_cast<unsigned char>(bytes_[pos_++]);
  }

  int32_t int32() {
    if (left() < 4) malformed("truncated");
    uint32_t u = 0;
    // The cast to unsigned char keeps a byte above 7F from being sign-extended over the higher
    // bits.
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[pos_++])) << (8 * i);
    return static_cast<int32_t>(u);
  }

  // Undoes encode_length: AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300. Five groups carry 35 bits,
  // so the sum is held in 64 bits; in 32 an oversized length would lose its top bits and could
  // pass the limit check.
  uint32_t length() {
    uint64_t n = 0;
    for (std::size_t i = 0; i < max_length_bytes; ++i) {
      const unsigned char b = byte();
      n |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) {
        if (n > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) malformed("bad string length");
        return static_cast<uint32_t>(n);
      }
    }
    malformed("bad string length");
  }

  std::string text(uint32_t n) {
    // substr would quietly return a shorter string if the length ran past the end.
    if (left() < n) malformed("truncated");
    std::string s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  // Only a reference, so the bytes must outlive the cursor.
  const std::string& bytes_;
  std::size_t pos_ = 0;
};

// The root id is returned, not checked against root_id: read only asks that the string object
// carries the same one.
int32_t read_header(cursor& c) {
  if (c.byte() != stream_header) malformed("bad header");
  const int32_t root = c.int32();
  c.int32();  // header object id: unused
  const int32_t major = c.int32();
  const int32_t minor = c.int32();
  if (major != major_version || minor != minor_version)
    malformed("version " + std::to_string(major) + "." + std::to_string(minor));
  return root;
}

}  // namespace

std::string binary_record::encode_length(uint32_t n) {
  std::string out;
  // The high bit marks that more groups follow: 300 gives AC, then 02. Zero skips the loop and
  // still yields one byte.
  while (n >= 0x80) {
    out.push_back(static_cast<char>((n & 0x7F) | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<char>(n));
  return out;
}

std::string binary_record::write(const std::string& text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    throw std::length_error("save text too long");
  std::string out;
  // The frame takes 23 bytes plus at most 5 for the length, so 32 spare bytes avoid a second
  // allocation.
  out.reserve(text.size() + 32);
  out.push_back(static_cast<char>(stream_header));
  put_int32(out, root_id);
  put_int32(out, no_header_id);
  put_int32(out, major_version);
  put_int32(out, minor_version);
  out.push_back(static_cast<char>(string_object));
  put_int32(out, root_id);
  out += encode_length(static_cast<uint32_t>(text.size()));
  out += text;
  out.push_back(static_cast<char>(end_of_stream));
  return out;
}

std::string binary_record::read(const std::string& bytes) {
  if (bytes.empty()) malformed("empty file");
  cursor c(bytes);
  const int32_t root = read_header(c);
  if (c.left() == 0) malformed("truncated");
  if (c.byte() != string_object) throw std::runtime_error("root object is not a string");
  if (c.int32() != root) throw std::runtime_error("root object is not a string");
  std::string text = c.text(c.length());
  if (c.left() == 0) malformed("truncated");
  if (c.byte() != end_of_stream) malformed("no end of stream");
  if (c.left() != 0) malformed("data after end of stream");
  return text;
}
