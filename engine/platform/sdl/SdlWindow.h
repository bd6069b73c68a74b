#pragma once
// A resizable desktop window with a GL ES 2 context, through SDL2. The
// player polls the window's events itself; this is only the drawing surface.

#include <memory>
#include <string>

#include "render/Graphics.h"

struct SDL_Window;

namespace engine {

class SdlWindow : public GraphicsContext {
public:
    // Null, with one log line saying why, when no window or GL ES 2 context can be made.
    static std::unique_ptr<SdlWindow> create(const std::string& title, int width, int height);
    ~SdlWindow() override;

    bool makeCurrent() override;
    void swapBuffers() override;
    // The drawable in pixels (larger than the window size on high-density screens).
    Size drawableSize() const override;

    SDL_Window* window() const { return window_; }
    unsigned windowId() const;

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
};

}  // namespace engine
