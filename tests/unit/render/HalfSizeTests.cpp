// The half sizes of a page made on the CPU are pixel for pixel the ones the
// GPU's glGenerateMipmap makes on x86-64 (where the shots were recorded): art
// at scale 2 shows from them exactly as art at scale 1 shows.

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "GlTestFixture.h"
#include "render/HalfSize.h"

using namespace engine;
using namespace render_test;

namespace {

class HalfSize : public GlTest {};

// Level 1 of a texture with these pixels, as the GPU makes it.
std::vector<uint8_t> gpuHalfSize(const std::vector<uint8_t>& rgba, int width, int height) {
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glGenFramebuffers(1, &framebuffer);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 1);
    std::vector<uint8_t> half(size_t(width / 2) * size_t(height / 2) * 4);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width / 2, height / 2, GL_RGBA, GL_UNSIGNED_BYTE, half.data());
    } else {
        half.clear();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    return half;
}

TEST_F(HalfSize, IsTheGpusOwn) {
    // Random pixels (every rounding case comes up), square and long pages.
    struct Case {
        int width, height;
    };
    for (const Case c : std::vector<Case>{{64, 64}, {256, 32}, {16, 128}}) {
        std::mt19937 random(unsigned(c.width * 7 + c.height));
        std::vector<uint8_t> rgba(size_t(c.width) * size_t(c.height) * 4);
        for (uint8_t& v : rgba) v = uint8_t(random());
        const std::vector<uint8_t> gpu = gpuHalfSize(rgba, c.width, c.height);
        if (gpu.empty()) GTEST_SKIP() << "this GL cannot read a texture's level 1";
        std::vector<uint8_t> cpu(gpu.size());
        makeHalfSize(rgba.data(), c.width, c.height, cpu.data());
        size_t differ = 0, first = 0;
        int most = 0;
        for (size_t i = 0; i < cpu.size(); ++i) {
            if (cpu[i] != gpu[i] && differ++ == 0) first = i;
            most = std::max(most, std::abs(int(cpu[i]) - int(gpu[i])));
        }
#if defined(__x86_64__)
        // The shots were recorded with llvmpipe's own half sizes on x86-64.
        EXPECT_EQ(differ, 0u) << c.width << " x " << c.height << ": first at byte " << first << " (cpu "
                              << int(cpu[first]) << ", gpu " << int(gpu[first]) << ")";
#else
        // llvmpipe builds its filter for the CPU it runs on and rounds its own
        // way on others (arm64: up to two levels apart); the half sizes made
        // here are the same on every CPU, as the frames are.
        EXPECT_LE(most, 2) << c.width << " x " << c.height << ": first difference at byte " << first;
#endif
    }
}

}  // namespace
