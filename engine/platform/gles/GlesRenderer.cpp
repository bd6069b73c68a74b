#include "engine/platform/gles/GlesRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "engine/platform/gles/TextureTarget.h"

namespace engine {
namespace {

// Design units in, clip space out: exact fit of the design size on the target.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_designSize;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position / u_designSize * 2.0 - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Pictures hold straight alpha. A quad whose source factor is GL_ONE expects
// premultiplied colour (additive sparkles), so the shader premultiplies for it.
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_premultiply;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord) * v_color;
    c.rgb *= mix(1.0, c.a, u_premultiply);
    gl_FragColor = c;
}
)";

struct Vertex {
    float x, y;
    float u, v;
    float r, g, b, a;
};

// 16-bit indices address at most 65536 vertices: 16384 quads per draw call.
constexpr size_t kMaxQuadsPerBatch = 16384;

GLuint compileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log("renderer: shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

class GlesRenderer final : public Renderer {
public:
    GlesRenderer() {
        // The hook finds the current engine's renderer when called, so it stays
        // harmless after this renderer is replaced or gone.
        if (Engine::exists()) Engine::current().textures().setReleaseHook(&GlesRenderer::releaseFromCache);
    }

    ~GlesRenderer() override { deleteGLObjects(); }

    bool ready() { return ensureResources(); }

    void drawFrame(const RenderQueue& queue, Size designSize, int targetWidth, int targetHeight) override {
        drawCalls_ = 0;
        if (targetWidth <= 0 || targetHeight <= 0 || !ensureResources()) return;
        glViewport(0, 0, targetWidth, targetHeight);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawQueue(queue, designSize, targetWidth, targetHeight);
    }

    bool drawOffscreen(const RenderQueue& queue, Size designSize, int width, int height,
                       std::vector<uint8_t>& rgbaTopRowFirst) override {
        drawCalls_ = 0;
        rgbaTopRowFirst.assign(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4, 0);
        if (width <= 0 || height <= 0 || !ensureResources()) return false;

        GLint previousFramebuffer = 0;
        GLint previousViewport[4] = {};
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
        glGetIntegerv(GL_VIEWPORT, previousViewport);

        bool ok = bindOffscreenTarget(width, height);
        if (ok) {
            glViewport(0, 0, width, height);
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            drawQueue(queue, designSize, width, height);
            std::vector<uint8_t> bottomRowFirst(rgbaTopRowFirst.size());
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomRowFirst.data());
            copyFlippedStraight(bottomRowFirst, width, height, rgbaTopRowFirst);
        }

        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
        glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
        return ok;
    }

    int drawCallsLastFrame() const override { return drawCalls_; }

    void invalidateGLState() override {
        // The old context took every object with it; build them again on the next frame.
        program_ = vertexBuffer_ = indexBuffer_ = whiteTexture_ = 0;
        offscreen_ = {};
        textures_.clear();
        failed_ = false;
    }

private:
    static void releaseFromCache(unsigned glName) {
        if (!Engine::exists()) return;
        if (auto* self = dynamic_cast<GlesRenderer*>(&Engine::current().renderer())) self->releaseTexture(glName);
    }

    void releaseTexture(unsigned glName) {
        auto it = textures_.find(glName);
        if (it == textures_.end()) return;
        GLuint name = glName;
        glDeleteTextures(1, &name);
        textures_.erase(it);
    }

    bool ensureResources() {
        if (program_) return true;
        if (failed_) return false;
        if (!buildProgram()) {
            failed_ = true;
            return false;
        }
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        std::vector<uint16_t> indices(kMaxQuadsPerBatch * 6);
        for (size_t q = 0; q < kMaxQuadsPerBatch; ++q) {
            // Corners come bottom-left, bottom-right, top-left, top-right.
            uint16_t base = uint16_t(q * 4);
            uint16_t* i = &indices[q * 6];
            i[0] = base; i[1] = uint16_t(base + 1); i[2] = uint16_t(base + 2);
            i[3] = uint16_t(base + 2); i[4] = uint16_t(base + 1); i[5] = uint16_t(base + 3);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), GL_STATIC_DRAW);

        const uint8_t white[4] = {255, 255, 255, 255};
        whiteTexture_ = uploadTexture(1, 1, white);
        return true;
    }

    bool buildProgram() {
        GLuint vs = compileShader(GL_VERTEX_SHADER, kVertexShader);
        GLuint fs = compileShader(GL_FRAGMENT_SHADER, kFragmentShader);
        if (!vs || !fs) {
            if (vs) glDeleteShader(vs);
            if (fs) glDeleteShader(fs);
            return false;
        }
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, kPosition, "a_position");
        glBindAttribLocation(program, kTexCoord, "a_texCoord");
        glBindAttribLocation(program, kColor, "a_color");
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char info[512] = {};
            glGetProgramInfoLog(program, sizeof info, nullptr, info);
            log("renderer: shader program does not link: %s", info);
            glDeleteProgram(program);
            return false;
        }
        program_ = program;
        designSizeUniform_ = glGetUniformLocation(program, "u_designSize");
        textureUniform_ = glGetUniformLocation(program, "u_texture");
        premultiplyUniform_ = glGetUniformLocation(program, "u_premultiply");
        return true;
    }

    static GLuint uploadTexture(int width, int height, const uint8_t* rgbaTopRowFirst) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Rows go up top row first, so texture coordinate (0, 0) is the picture's top-left.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgbaTopRowFirst);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return name;
    }

    // The GL texture for a quad; 0 when the picture has no pixels to show.
    GLuint glTextureFor(Texture* t) {
        if (!t) return whiteTexture_;
        auto it = textures_.find(t->glName);
        if (t->glName != 0 && it != textures_.end() && it->second == t) return t->glName;
        if (!t->decoded && Engine::exists()) Engine::current().textures().decode(t);
        if (!t->decoded || t->width <= 0 || t->height <= 0 ||
            t->rgba.size() < size_t(t->width) * size_t(t->height) * 4)
            return 0;
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        if (t->width > maxSize || t->height > maxSize) {
            if (tooLarge_.insert(t->name).second)
                log("renderer: picture %s (%d x %d) is larger than this GL allows (%d)", t->name.c_str(), t->width,
                    t->height, int(maxSize));
            return 0;
        }
        GLuint name = uploadTexture(t->width, t->height, t->rgba.data());
        t->glName = name;
        textures_[name] = t;
        return name;
    }

    struct Batch {
        GLuint texture;
        unsigned blendSource, blendDestination;
        bool clipped;
        Rect clip;
        size_t firstQuad, quadCount;

        bool takes(GLuint t, const Quad& q) const {
            return texture == t && blendSource == q.blendSource && blendDestination == q.blendDestination &&
                   clipped == q.clipped && (!clipped || clip == q.clip) && quadCount < kMaxQuadsPerBatch;
        }
    };

    void drawQueue(const RenderQueue& queue, Size designSize, int targetWidth, int targetHeight) {
        const std::vector<Quad>& quads = queue.quads();
        if (quads.empty() || designSize.width <= 0 || designSize.height <= 0) return;

        vertices_.clear();
        batches_.clear();
        for (const Quad& q : quads) {
            if (q.clipped && (q.clip.size.width <= 0 || q.clip.size.height <= 0)) continue;
            GLuint texture = glTextureFor(q.texture);
            if (!texture) continue;
            size_t index = vertices_.size() / 4;
            if (!batches_.empty() && batches_.back().takes(texture, q)) {
                ++batches_.back().quadCount;
            } else {
                batches_.push_back({texture, q.blendSource, q.blendDestination, q.clipped, q.clip, index, 1});
            }
            for (int c = 0; c < 4; ++c)
                vertices_.push_back({q.corners[c].x, q.corners[c].y, q.uv[c].x, q.uv[c].y, q.color.r, q.color.g,
                                     q.color.b, q.color.a});
        }
        if (batches_.empty()) return;

        glUseProgram(program_);
        glUniform2f(designSizeUniform_, designSize.width, designSize.height);
        glUniform1i(textureUniform_, 0);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);

        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glEnableVertexAttribArray(kPosition);
        glEnableVertexAttribArray(kTexCoord);
        glEnableVertexAttribArray(kColor);

        for (const Batch& b : batches_) {
            const size_t base = b.firstQuad * 4 * sizeof(Vertex);
            glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(base + offsetof(Vertex, x)));
            glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(base + offsetof(Vertex, u)));
            glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(base + offsetof(Vertex, r)));
            glBindTexture(GL_TEXTURE_2D, b.texture);
            // The alpha channel always composes "over", so saved pictures keep their coverage.
            glBlendFuncSeparate(b.blendSource, b.blendDestination, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glUniform1f(premultiplyUniform_, b.blendSource == GL_ONE ? 1.0f : 0.0f);
            if (b.clipped) {
                glEnable(GL_SCISSOR_TEST);
                const float sx = float(targetWidth) / designSize.width, sy = float(targetHeight) / designSize.height;
                const GLint x0 = GLint(std::lround(b.clip.minX() * sx)), x1 = GLint(std::lround(b.clip.maxX() * sx));
                const GLint y0 = GLint(std::lround(b.clip.minY() * sy)), y1 = GLint(std::lround(b.clip.maxY() * sy));
                glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glDrawElements(GL_TRIANGLES, GLsizei(b.quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
            ++drawCalls_;
        }

        glDisable(GL_SCISSOR_TEST);
        glDisableVertexAttribArray(kPosition);
        glDisableVertexAttribArray(kTexCoord);
        glDisableVertexAttribArray(kColor);
    }

    bool bindOffscreenTarget(int width, int height) {
        if (offscreen_.rebind(width, height)) return true;
        offscreen_.destroy();
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
        if (width > maxSize || height > maxSize) {
            log("renderer: off-screen target %d x %d is larger than this GL allows (%d)", width, height, int(maxSize));
            return false;
        }
        if (offscreen_.make(width, height)) return true;
        log("renderer: off-screen target %d x %d cannot be made", width, height);
        return false;
    }

    // GL reads bottom row first and blending leaves colour premultiplied by
    // coverage; pictures are top row first with straight alpha.
    static void copyFlippedStraight(const std::vector<uint8_t>& bottomRowFirst, int width, int height,
                                    std::vector<uint8_t>& out) {
        const size_t rowBytes = size_t(width) * 4;
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = &bottomRowFirst[size_t(height - 1 - y) * rowBytes];
            uint8_t* dst = &out[size_t(y) * rowBytes];
            for (int x = 0; x < width; ++x, src += 4, dst += 4) {
                const unsigned a = src[3];
                for (int c = 0; c < 3; ++c)
                    dst[c] = a == 0 ? 0 : uint8_t(std::min(255u, (src[c] * 255u + a / 2) / a));
                dst[3] = uint8_t(a);
            }
        }
    }

    void deleteGLObjects() {
        for (auto& entry : textures_) {
            GLuint n = entry.first;
            glDeleteTextures(1, &n);
        }
        textures_.clear();
        if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
        offscreen_.destroy();
        if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
        if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
        if (program_) glDeleteProgram(program_);
    }

    static constexpr GLuint kPosition = 0, kTexCoord = 1, kColor = 2;

    GLuint program_ = 0;
    GLint designSizeUniform_ = -1, textureUniform_ = -1, premultiplyUniform_ = -1;
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0, whiteTexture_ = 0;
    TextureTarget offscreen_;
    bool failed_ = false;
    int drawCalls_ = 0;
    // GL name -> the picture it was made from (compared, never followed, so a
    // picture the cache dropped without telling us cannot be mistaken for a new one).
    std::unordered_map<unsigned, const Texture*> textures_;
    std::unordered_set<std::string> tooLarge_;  // logged once each
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace

std::unique_ptr<Renderer> makeGlesRenderer() {
    auto renderer = std::make_unique<GlesRenderer>();
    if (!renderer->ready()) return nullptr;
    return renderer;
}

}  // namespace engine
