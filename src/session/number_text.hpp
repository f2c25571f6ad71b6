#pragma once
#include <string>

// Numbers as the UI prints them: the shortest decimal text that reads back as the same float
// (75 for 75.0, 7.5 for 7.5, 0.1 for 0.1f).
class number_text {
 public:
  static std::string of(float v);
};
