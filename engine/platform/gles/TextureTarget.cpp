/*
 * Pairs one GL texture with the framebuffer that draws into it. rebind reuses the pair when the
 * size matches, and make builds a new one; the size is recorded only once GL accepts the
 * framebuffer.
 */
#include "platform/gles/TextureTarget.h"

#include <GLES2/gl2.h>

namespace engine {

bool TextureTarget::rebind(int w, int h) const {
    if (!framebuffer || width != w || height != h) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return true;
}

bool TextureTarget::make(int w, int h) {
    destroy();
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and no level beyond 0 is made here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Also zeroes the names, so a later rebind finds nothing to bind.
        destroy();
        return false;
    }
    width = w;
    height = h;
    return true;
}

void TextureTarget::destroy() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (texture) glDeleteTextures(1, &texture);
    *this = {};
}

}  // namespace engine
