/*
 * Opens an SDL window with a GL ES 2 context and exposes it as a drawing surface. create() either
 * returns an object holding both window and context or logs the reason and returns null. The
 * destructor releases them and gives back the video subsystem that create() started.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include "core/Log.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("window: SDL video cannot start: %s", SDL_GetError());
        return nullptr;
    }
    // The devices the game ships on speak GL ES 2, so the desktop does too.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // SDL reads these attributes when it makes the window and context, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // From here on an early return runs the destructor, which releases whatever was made and
    // balances the subsystem start.
    std::unique_ptr<SdlWindow> result(new SdlWindow());
    result->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!result->window_) {
        log("window: cannot be opened: %s", SDL_GetError());
        return nullptr;
    }
    result->glContext_ = SDL_GL_CreateContext(result->window_);
    if (!result->glContext_) {
        log("window: no GL ES 2 context: %s", SDL_GetError());
        return nullptr;
    }
    // Asks for swaps in step with the display's refresh; this acts on the current context, which
    // the one just created is.
    SDL_GL_SetSwapInterval(1);
    return result;
}

SdlWindow::~SdlWindow() {
    // The context goes before its window; either may be null when create() gave up halfway.
    if (glContext_) SDL_GL_DeleteContext(glContext_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::makeCurrent() { return SDL_GL_MakeCurrent(window_, glContext_) == 0; }

void SdlWindow::swapBuffers() { SDL_GL_SwapWindow(window_); }

Size SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {float(w), float(h)};
}

unsigned SdlWindow::windowId() const { return SDL_GetWindowID(window_); }

}  // namespace engine
