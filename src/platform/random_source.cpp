/*
 * Turns a 64-bit seed into four 32-bit state words and steps them on each draw; the float and
 * integer ranges consume the same stream, so the order of calls decides what each caller gets.
 */
#include "platform/random_source.hpp"

namespace platform {
namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void random_source::reseed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  uint64_t a = splitmix(x), b = splitmix(x);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  // An all-zero state would yield zeros forever, so one bit is forced on.
  s_[3] = static_cast<uint32_t>(b >> 32) | 1u;
}

uint32_t random_source::next_u32() {
  uint32_t result = rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

float random_source::value() {
  // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
  return static_cast<float>(next_u32() >> 8) / 16777215.0f;
}

float random_source::range_float(float min, float max) { return min + (max - min) * value(); }

int32_t random_source::range_int(int32_t min, int32_t max) {
  if (max <= min) return min;
  // Widened before subtracting: the full int32 range has a span of 2^32, one more than 32 bits
  // hold.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  // Rejection sampling keeps every value equally likely.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t r;
  // For 1 to 3 the span is 3 and the limit 4294967295, so only that one draw is repeated.
  do r = next_u32();
  while (r >= limit);
  return static_cast<int32_t>(min + static_cast<int64_t>(r % span));
}

}  // namespace platform
