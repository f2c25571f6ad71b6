#include "save/save_error.hpp"

save_error::save_error(const std::string& file, const std::string& reason)
    : std::runtime_error(file + ": " + reason), file_(file), reason_(reason) {}
