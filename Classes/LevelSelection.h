#pragma once
// Placeholder until the activity chooser is built: an empty screen.

#include <memory>

#include "ScreenFrame.h"

class LevelSelection : public ScreenLayer {
public:
    static std::unique_ptr<engine::Scene> scene();
    bool init() override;
};
