#pragma once
// Placeholder until the title screen is built: the first, empty screen.

#include <memory>

#include "ScreenFrame.h"

class HomeScreen : public ScreenLayer {
public:
    static std::unique_ptr<engine::Scene> scene();
    bool init() override;
};
