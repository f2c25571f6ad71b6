#pragma once
#include <stdexcept>
#include <string>

// A save file that cannot be read or written. The message names the file and says what is wrong,
// e.g. "/.../game_data/playerdata.bin: not a save record (bad header)". Text that came from the file
// (a date, a key) may hold control characters: the message and the reason carry them escaped.
class save_error : public std::runtime_error {
 public:
  save_error(const std::string& file, const std::string& reason);

  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  std::string reason_;
};
