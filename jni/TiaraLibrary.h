#pragma once
// What the library's entry files share: the one host glue of the process and
// the lock every native entry that runs game code holds.

#include <mutex>

#include "host/HostGlue.h"

engine::HostGlue& tiaraGlue();
std::recursive_mutex& tiaraEntryLock();
