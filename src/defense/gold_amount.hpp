#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// Sums and products of gold and coins, kept within what an int holds: a bonus or an interest that
// would run past it stops at the largest amount, and a number that is no number counts as nothing,
// so the battle's gold and the coins it banks never wrap round into debt.
class gold_amount {
 public:
  static constexpr int32_t most = std::numeric_limits<int32_t>::max();

  // The whole part of `v`, within 0 and `most`.
  static int32_t from_float(double v) {
    if (!(v > 0)) return 0;  // NaN and debts alike
    if (v >= static_cast<double>(most)) return most;
    return static_cast<int32_t>(v);
  }
  // `a` + `b`, within 0 and `most`.
  static int32_t sum(int64_t a, int64_t b) {
    const int64_t s = a + b;  // both within int32 in every call: no overflow in 64 bits
    if (s < 0) return 0;
    return s > most ? most : static_cast<int32_t>(s);
  }
};
