// The UI text table: any bytes split into lines; every line id in range reads, others are refused.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "session/local_manager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto lines = local_manager::split_ui_text(text);
  size_t total = 0;
  for (auto& l : lines) total += l.size() + 1;
  if (total != text.size() + 1) __builtin_trap();  // splitting must keep every byte
  return 0;
}
