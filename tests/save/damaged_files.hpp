/*
 * Builds a table of save-file images that a loader must refuse, each paired with the words
 * expected in its error. The cases start from a good envelope and break one layer at a time: the
 * record's framing, the Base64 text, the encryption, the JSON, and then the type or range of
 * single keys. Since the good envelope is made under the cipher key in the current settings, the
 * table has to be built while the key the loader will use is set.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/app_settings.hpp"
#include "save_envelope.hpp"

// Save files that cannot be read back, each with the words its error must contain.
struct damaged_file {
  const char* name;
  std::string bytes;
  std::vector<std::string> reasons;  // the error names one of these
};

// Wraps the text while another cipher key is in the process-wide settings, then puts the old key
// back. Nothing may return between the two set_settings calls, or later saves and loads would run
// under the wrong key.
inline std::string under_key(const std::string& key, const std::string& json_text) {
  platform::app_settings s = platform::settings();
  const std::string old = s.save_cipher_key;
  s.save_cipher_key = key;
  platform::set_settings(s);
  std::string bytes = envelope(json_text);
  s.save_cipher_key = old;
  platform::set_settings(s);
  return bytes;
}

inline std::vector<damaged_file> damaged_player_files() {
  const std::string good = envelope("{\"glod_coin\":500,\"four_speed_paper\":1}");
  std::string bad_header = good;
  bad_header[0] = 0x07;
  // Only the byte that tells the kind of the root object changes; the header before it stays good,
  // so the reader gets past the header check and must fail on the type.
  std::string not_string = good;
  not_string[17] = 0x05;
  // Keeps the good bytes up to the length, then claims a length far beyond the few bytes that
  // follow. The reader has to compare it with what is left and report a truncated record.
  const std::string huge_length = good.substr(0, 22) + std::string("\xFF\xFF\xFF\xFF\x07", 5) + "py7N5uMWJxw=" + "\x0B";
  // Doubles as the start of the longer per-key messages. It is also the second accepted reason for
  // a wrong key: the padding may look valid by chance, and the garbage then fails only as JSON.
  const char* not_record = "not a player record";
  // Some values are chosen to slip past a weaker check. The 16 Base64 characters of "not whole
  // blocks" are valid but decode to 10 bytes, no multiple of a cipher block. 4294967296 is 2 to
  // the 32nd and would turn into 0 if cut to 32 bits. The 100000 brackets must be stopped by the
  // depth limit of 64, before recursion could exhaust the stack.
  return {
      {"empty", "", {"not a save record (empty file)"}},
      {"garbage", "\x89PNG\r\n\x1a\n this is a picture, not a save", {"not a save record (bad header)"}},
      {"bad header", bad_header, {"not a save record (bad header)"}},
      {"root not a string", not_string, {"root object is not a string"}},
      {"truncated", good.substr(0, good.size() / 2), {"not a save record (truncated)"}},
      {"missing end byte", good.substr(0, good.size() - 1), {"not a save record (truncated)"}},
      {"huge length prefix", huge_length, {"not a save record (truncated)"}},
      {"data after the end", good + "tail", {"not a save record (data after end of stream)"}},
      {"invalid Base64", binary_record::write("this is *not* base64!"), {"invalid Base64"}},
      {"not whole blocks", binary_record::write("AAAAAAAAAAAAAA=="), {"cipher text does not decrypt"}},
      {"another key", under_key("AnotherK", "{\"glod_coin\":500}"), {"cipher text does not decrypt", not_record}},
      {"not JSON", envelope("glod_coin=500"), {not_record}},
      {"JSON but not an object", envelope("[1,2,3]"), {not_record}},
      {"text for a number", envelope("{\"glod_coin\":\"many\"}"), {"not a player record: key \"glod_coin\""}},
      {"fraction for an int", envelope("{\"relife_coin\":1.5}"), {"not a player record: key \"relife_coin\""}},
      {"int out of range", envelope("{\"glod_coin\":4294967296}"), {"not a player record: key \"glod_coin\""}},
      {"bool for a float", envelope("{\"music_volume\":true}"), {"not a player record: key \"music_volume\""}},
      {"null list", envelope("{\"survivour_map_lock\":null}"), {"not a player record: key \"survivour_map_lock\""}},
      {"text in a list",
       envelope("{\"unlock_survivor_character\":[0,\"1\"]}"),
       {"not a player record: key \"unlock_survivor_character\""}},
      {"map key not a number", envelope("{\"hero_level\":{\"one\":1}}"), {"not a player record: key \"hero_level\""}},
      {"map as a list", envelope("{\"hero_level\":[0,0,0]}"), {"not a player record: key \"hero_level\""}},
      {"bad date", envelope("{\"ad_time\":\"yesterday\"}"), {"not a player record: key \"ad_time\""}},
      {"date as a number", envelope("{\"ad_time\":20261223}"), {"not a player record: key \"ad_time\""}},
      {"nested 100000 deep",
       envelope("{\"hero_level\":" + std::string(100000, '[') + std::string(100000, ']') + "}"),
       {"not a player record: nested deeper than 64 levels"}},
      {"1e308 for an int", envelope("{\"glod_coin\":1e308}"), {"not a player record: key \"glod_coin\""}},
  };
}
