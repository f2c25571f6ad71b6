#include "session/number_text.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string number_text::of(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return "0";
  char buf[64];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  std::string s = buf;
  // Plain decimals for the values a slider or a counter shows; exponents only for extreme values.
  if (s.find('e') != std::string::npos && std::fabs(v) >= 1e-4f && std::fabs(v) < 1e15f) {
    std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(v));
    s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}
