#pragma once
#include <string>
#include <vector>

#include "platform/reflector.hpp"

namespace platform {

// Sets one field, named by its path, from its text form (the console's set). A path names a field
// (`hp`), a field of a nested record (`this_zengyi.hp`) or an element of a list (`monster_pool[2]`),
// and these combine (`woods_list[0][1]`). `found` tells whether the visited class has that field;
// `error` explains a value that does not fit it: not a number, not finite, outside the field's type
// or outside the range the class states for it.
class field_setter : public reflector {
 public:
  field_setter(const std::string& path, std::string value);
  bool found = false;
  std::string error;
  // The path as it was understood (segments joined again), for messages.
  const std::string& path() const { return path_; }

  void value(const char* n, bool& v) override;
  void value(const char* n, int32_t& v, const field_range* r) override;
  void value(const char* n, uint32_t& v, const field_range* r) override;
  void value(const char* n, float& v, const field_range* r) override;
  void value(const char* n, double& v, const field_range* r) override;
  void value(const char* n, std::string& v) override;
  void reference(const char* n, const game_object*) override;
  void label(const char* n, const std::string*) override;
  bool enter(const char* n, kind k) override;
  void leave() override { --depth_; }

  // Splits a field path into its segments ("a.b[2]" -> a, b, 2); throws std::invalid_argument.
  static std::vector<std::string> split_path(const std::string& path);

 private:
  bool mine(const char* n);
  template <class T>
  void number(const char* n, T& v, const field_range* r);
  std::vector<std::string> segments_;
  std::string path_, value_;
  size_t depth_ = 0;
};

}  // namespace platform
