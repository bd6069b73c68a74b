#pragma once
// The one place that knows every screen and builds it. Screens ask here for
// the next one instead of including each other.

#include <memory>

#include "nodes/Layer.h"

std::unique_ptr<engine::Scene> titleScene();
std::unique_ptr<engine::Scene> chooserScene();
// The chooser's activity `number`: 1 the bath, 2 the pool, 3 the spa and tea
// party, 4 the dance party; null for a number that has no activity.
std::unique_ptr<engine::Scene> activityScene(int number);
bool hasActivity(int number);
