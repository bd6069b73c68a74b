#pragma once
// The director moved to the top of the engine (host/Director.h); this name
// stays only for the units that still include it here, and goes with them.
#include "host/Director.h"
