// The save decoder end to end: binary record -> Base64 -> DES -> JSON -> player_data / w_data.
// Every input either decodes or fails with one of the store's errors.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "save/binary_record.hpp"
#include "save/mi_class.hpp"
#include "save/player_data.hpp"
#include "save/w_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string text;
  try {
    text = binary_record::read(bytes);
  } catch (const std::runtime_error&) {
    // Not a record: also try the bytes as the Base64 payload itself.
    text = bytes;
  }
  std::optional<std::string> json;
  try {
    json = mi_class::Decode(text);
  } catch (const std::runtime_error&) {
    json = bytes;  // not a cipher text: still feed the JSON stage
  }
  if (!json) return 0;
  auto doc = nlohmann::ordered_json::parse(*json, nullptr, false);
  if (doc.is_discarded()) return 0;
  try {
    player_data p = doc.get<player_data>();
    nlohmann::ordered_json back = p;
    (void)back.dump();
  } catch (const std::exception&) {}
  try {
    w_data w = doc.get<w_data>();
    nlohmann::ordered_json back = w;
    (void)back.dump();
  } catch (const std::exception&) {}
  return 0;
}
