#include "save/save_io.hpp"

#include "save/posix_save_io.hpp"

namespace {

save_io*& installed() {
  static save_io* io = nullptr;
  return io;
}

}  // namespace

save_io& save_io::instance() {
  static posix_save_io posix;
  save_io* io = installed();
  return io ? *io : posix;
}

void save_io::set_instance(save_io* io) { installed() = io; }
