/*
 * Holds the process-wide choice of save_io: set_instance stores a pointer, and instance returns
 * its target or, when it is null, a static POSIX object.
 */
#include "save/save_io.hpp"

#include "save/posix_save_io.hpp"

namespace {

save_io*& installed() {
  static save_io* io = nullptr;
  return io;
}

class save_io_category : public std::error_category {
 public:
  const char* name() const noexcept override { return "save_io"; }
  std::string message(int) const override { return "not a regular file"; }
};

}  // namespace

save_io& save_io::instance() {
  static posix_save_io posix;
  save_io* io = installed();
  return io ? *io : posix;
}

void save_io::set_instance(save_io* io) { installed() = io; }

std::error_code save_io::not_a_regular_file() {
  // Error codes compare categories by address, so one static object has to serve all calls.
  static const save_io_category category;
  return {1, category};
}
