#pragma once
#include <array>

#include "platform/object_template.hpp"

// The two summons of a survival run, in the order the run manager keeps them: 0 the spider,
// 1 the drone (its first child is the muzzle). Built once, like assets on disk.
const std::array<platform::object_template, 2>& survivor_summon_templates();
