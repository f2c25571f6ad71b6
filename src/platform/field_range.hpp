#pragma once

namespace platform {

// The values a number field can sensibly hold, bounds included (the console's set refuses others).
struct field_range {
  double min = 0, max = 0;
};

// A count the game adds to (steps, kills, shots): far beyond any run, far from overflowing.
inline constexpr field_range counter_range{0, 1e9};

// The range of every value of a type, where the type knows it (an enum's values); specialise with
// `static constexpr field_range range{...};`. An enum without one is shown but cannot be set.
template <class T, class = void>
struct field_limits {};

}  // namespace platform
