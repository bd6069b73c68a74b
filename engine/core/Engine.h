#pragma once
// The engine's services moved to the top of the engine (host/Engine.h); this
// name stays only for the units that still reach the current engine
// themselves, and goes once they are handed their services.
#include "host/Engine.h"
