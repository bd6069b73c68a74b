#pragma once
// What the library's entry files share: the one host glue of the process.

#include "engine/HostGlue.h"

engine::HostGlue& tiaraGlue();
