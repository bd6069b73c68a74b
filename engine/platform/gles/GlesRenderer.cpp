#include "platform/gles/GlesRenderer.h"

#include <GLES2/gl2.h>
#if !defined(__EMSCRIPTEN__)
#include <EGL/egl.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Log.h"
#include "core/Node.h"
#include "atlas/AtlasPlanner.h"
#include "render/MemoryAhead.h"
#include "render/RenderQueue.h"
#include "render/TextureCache.h"
#include "platform/gles/TextureTarget.h"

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

// 16-bit indices address at most 65536 vertices: 16384 quads from one attribute base.
constexpr size_t kMaxQuadsPerBatch = 16384;
// Pages go up to the GPU a band of rows at a time, about this many bytes a
// frame (a few milliseconds), more when much is waiting.
constexpr size_t kUploadBytesPerFrame = 16u << 20;
constexpr size_t kMostUploadBytesPerFrame = 32u << 20;
constexpr size_t kFramesToCatchUp = 24;
// Pages whose pixels are put together ahead of their upload.
constexpr size_t kPagesAssembledAhead = 2;
// Making a page's texture anew costs the driver a pass over all its memory
// (llvmpipe clears it): it gets a frame of its own while frames go on. The
// pages of a screen gone keep their textures for the next screen's pages of
// their size, up to this many bytes (never more than the screen gone held,
// and let go when the next screen's pages are taken).
constexpr size_t kFreeTextureBytes = 96u << 20;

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

// What GL is set to, as far as this renderer set it: each call goes to GL
// only when it changes something. Forgotten with the context.
struct GlState {
    GLuint program = 0, arrayBuffer = 0, elementBuffer = 0, texture = 0;
    bool attributesOn = false, blendOn = false, scissorOn = false, fixedStateSet = false;
    unsigned blendSource = ~0u, blendDestination = ~0u;
    float premultiply = -1;
    float designWidth = -1, designHeight = -1;
    GLint scissor[4] = {-1, -1, -1, -1};
    size_t attributeBase = ~size_t(0);
};

class GlesRenderer final : public Renderer {
public:
    GlesRenderer(TextureCache& textures, AtlasPlanner& atlas) : textures_(textures), atlas_(atlas) {
        TextureCache::keepLargeBlocksApart();
    }

    ~GlesRenderer() override { deleteGLObjects(); }

    bool ready() { return ensureResources(); }

    void drawFrame(const RenderQueue& queue, Size designSize, int targetWidth, int targetHeight) override {
        drawCalls_ = 0;
        if (targetWidth <= 0 || targetHeight <= 0 || !ensureResources()) return;
        glViewport(0, 0, targetWidth, targetHeight);
        setScissor(false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawQueue(queue, designSize, targetWidth, targetHeight);
        textures_.frameDrawn();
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
            setScissor(false);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            drawQueue(queue, designSize, width, height);
            textures_.frameDrawn();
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
        // The old context took every object with it: build them again here, on
        // the new one, and put every page that was on the GPU back before the
        // next frame shows.
        program_ = vertexBuffer_ = indexBuffer_ = whiteTexture_ = 0;
        offscreen_ = {};
        glNames_.clear();
        gl_ = {};
        failed_ = false;
        if (!ensureResources()) return;
        pending_.clear();
        noStorage_.clear();
        halfStorage_.clear();
        storageBytes_.clear();
        levelsOf_.clear();
        free_.clear();
        freeBytes_ = 0;
        retiring_.clear();
        PreparationScope preparing(textures_);
        std::vector<AtlasPage*> pages;
        for (const auto& page : textures_.pages()) {
            page->glName = 0;
            pages.push_back(page.get());
        }
        uploadPages(pages);
    }

    // Pages the atlas planner made for a screen: put together on worker
    // threads and taken up a band a frame until it first shows.
    bool keepsPages() const override { return true; }
    void takePages(const std::vector<AtlasPage*>& pages) override {
        if (!ensureResources()) return;
        startUploads(pages);
        // Textures kept for the next screen that its pages did not take wait
        // for none now: until the screen going out lets its own go, both
        // screens are on the GPU, and these would only add to that.
        forgetFreeTextures();
    }

    TextureBytes textureBytes() const override {
        TextureBytes bytes;
        for (const auto& [name, size] : storageBytes_) {
            auto page = glNames_.find(name);
            (page != glNames_.end() ? bytes.live : bytes.kept) += size;
        }
        bytes.made = storageMade_;
        return bytes;
    }

private:
    // The page is on the GPU through this renderer (not a name from an old context or renderer).
    bool owns(const AtlasPage* page) const {
        if (!page || !page->glName) return false;
        auto it = glNames_.find(page->glName);
        return it != glNames_.end() && it->second == page;
    }

    void releasePage(unsigned glName) override {
        auto it = glNames_.find(glName);
        if (it == glNames_.end()) return;
        pending_.erase(
            std::remove_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.first == glName; }),
            pending_.end());
        const AtlasPage* page = it->second;
        glNames_.erase(it);
        auto storage = storageBytes_.find(glName);
        if (storage != storageBytes_.end() && freeBytes_ + storage->second <= kFreeTextureBytes) {
            free_.push_back({glName, page->width, page->height, levelsOf_[glName]});
            freeBytes_ += storage->second;
            noStorage_.erase(glName);
            return;
        }
        noStorage_.erase(glName);
        retire(glName);
    }

    void deleteTexture(GLuint name) {
        if (gl_.texture == name) gl_.texture = 0;
        halfStorage_.erase(name);
        storageBytes_.erase(name);
        levelsOf_.erase(name);
        glDeleteTextures(1, &name);
    }

    // A texture for the page: one a gone page left of just its size and its
    // half sizes (a larger one would hold more memory than the page needs
    // while two screens are on the GPU), else a new name whose storage is
    // made when its first rows go up.
    GLuint textureFor(AtlasPage& page) {
        const int levels = halfSizesFor(page);
        auto reuse = std::find_if(free_.begin(), free_.end(), [&](const FreeTexture& f) {
            return f.width == page.width && f.height == page.height && f.levels == levels;
        });
        if (reuse != free_.end()) {
            const GLuint name = reuse->name;
            freeBytes_ -= storageBytes_[name];
            free_.erase(reuse);
            return name;
        }
        GLuint name = 0;
        glGenTextures(1, &name);
        noStorage_.insert(name);
        return name;
    }

    // Textures kept for reuse go, in the frames to come.
    void forgetFreeTextures() {
        for (const FreeTexture& f : free_) retire(f.name);
        free_.clear();
        freeBytes_ = 0;
    }
    // A texture nobody draws goes in a frame that makes none (giving its
    // memory back costs llvmpipe and the system about as much as making
    // it: 6 to 16 ms for a screen's pages at once), one a frame.
    void retire(GLuint name) {
        if (!storageBytes_.count(name)) {
            deleteTexture(name);  // no storage: nothing to give back
            return;
        }
        retiring_.push_back(name);
    }
    // True when a texture went this frame.
    bool retireOne() {
        if (retiring_.empty()) return false;
        const GLuint name = retiring_.front();
        retiring_.erase(retiring_.begin());
        deleteTexture(name);
        // Storage made on memory faulted in ahead lies in the allocator's arena.
        TextureCache::returnFreedMemory();
        return true;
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
            i[0] = base;
            i[1] = uint16_t(base + 1);
            i[2] = uint16_t(base + 2);
            i[3] = uint16_t(base + 2);
            i[4] = uint16_t(base + 1);
            i[5] = uint16_t(base + 3);
        }
        bindElementBuffer(indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_STATIC_DRAW);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

        const uint8_t white[4] = {255, 255, 255, 255};
        whiteTexture_ = makeTexture(1, 1, white);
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

    // --- GL state, set only when it changes ---------------------------------------

    void bindTexture(GLuint name) {
        if (gl_.texture == name) return;
        glBindTexture(GL_TEXTURE_2D, name);
        gl_.texture = name;
    }
    void bindArrayBuffer(GLuint name) {
        if (gl_.arrayBuffer == name) return;
        glBindBuffer(GL_ARRAY_BUFFER, name);
        gl_.arrayBuffer = name;
    }
    void bindElementBuffer(GLuint name) {
        if (gl_.elementBuffer == name) return;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
        gl_.elementBuffer = name;
    }
    void setScissor(bool on, const GLint* box = nullptr) {
        if (on != gl_.scissorOn) {
            if (on)
                glEnable(GL_SCISSOR_TEST);
            else
                glDisable(GL_SCISSOR_TEST);
            gl_.scissorOn = on;
        }
        if (on && !std::equal(box, box + 4, gl_.scissor)) {
            glScissor(box[0], box[1], box[2], box[3]);
            std::copy(box, box + 4, gl_.scissor);
        }
    }
    void setBlend(unsigned source, unsigned destination) {
        if (source != gl_.blendSource || destination != gl_.blendDestination) {
            // The alpha channel always composes "over", so saved pictures keep their coverage.
            glBlendFuncSeparate(source, destination, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            gl_.blendSource = source;
            gl_.blendDestination = destination;
        }
        const float premultiply = source == GL_ONE ? 1.0f : 0.0f;
        if (premultiply != gl_.premultiply) {
            glUniform1f(premultiplyUniform_, premultiply);
            gl_.premultiply = premultiply;
        }
    }
    void useProgram(Size designSize) {
        if (gl_.program != program_) {
            glUseProgram(program_);
            glUniform1i(textureUniform_, 0);
            gl_.program = program_;
            gl_.designWidth = gl_.designHeight = gl_.premultiply = -1;
        }
        if (designSize.width != gl_.designWidth || designSize.height != gl_.designHeight) {
            glUniform2f(designSizeUniform_, designSize.width, designSize.height);
            gl_.designWidth = designSize.width;
            gl_.designHeight = designSize.height;
        }
        if (!gl_.fixedStateSet) {
            glActiveTexture(GL_TEXTURE0);
            glEnable(GL_BLEND);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            gl_.fixedStateSet = true;
        }
        if (!gl_.attributesOn) {
            glEnableVertexAttribArray(kPosition);
            glEnableVertexAttribArray(kTexCoord);
            glEnableVertexAttribArray(kColor);
            gl_.attributesOn = true;
        }
    }
    // The vertex attributes read from quad `firstQuad` of the buffer on.
    void setAttributeBase(size_t firstQuad) {
        if (gl_.attributeBase == firstQuad) return;
        const size_t base = firstQuad * 4 * sizeof(QuadVertex);
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                              reinterpret_cast<const void*>(base + offsetof(QuadVertex, x)));
        glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                              reinterpret_cast<const void*>(base + offsetof(QuadVertex, u)));
        glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                              reinterpret_cast<const void*>(base + offsetof(QuadVertex, r)));
        gl_.attributeBase = firstQuad;
    }

    // --- Pictures onto the GPU ---------------------------------------------------------

    // A texture of this size with these pixels (none: uninitialised, its rows
    // go up later), on a new name or the one given. `halfSizes`: how many
    // half-size levels (mipmaps) the page carries; 0 for none.
    GLuint makeTexture(int width, int height, const uint8_t* rgbaTopRowFirst, const GLuint* onName = nullptr,
                       int halfSizes = 0) {
        GLuint name = onName ? *onName : 0;
        if (!onName) glGenTextures(1, &name);
        bindTexture(name);
        // The filter first: the driver sizes the storage by it, so a page
        // with half sizes gets room for them at once (given later, its half
        // size makes llvmpipe move the whole texture: 14 ms for a 2048 x 2048
        // page, and both copies held meanwhile).
        setHalfSizes(halfSizes);
        // Rows go up top row first, so texture coordinate (0, 0) is the picture's top-left.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgbaTopRowFirst);
        if (halfSizes > 0 && rgbaTopRowFirst) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return name;
    }

    // The bound texture's filter for a page with (or without) half sizes: a
    // texture a gone page left may come to a page of another kind.
    void setHalfSizes(int halfSizes) {
        if (mipmapSupport().maxLevel) glTexParameteri(GL_TEXTURE_2D, kTextureMaxLevel, std::max(halfSizes, 0));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, halfSizes > 0 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    }

    // The bytes of a texture's storage with room for half sizes: just its
    // levels where they are made at once (makeLevels), else every one of
    // them down to one pixel, whatever the highest level (llvmpipe makes room
    // for the whole chain when a texture with half sizes is made).
    size_t storageOf(int width, int height, int halfSizes) {
        size_t bytes = size_t(width) * size_t(height) * 4;
        for (int w = width, h = height, level = 0;
             halfSizes > 0 && (w > 1 || h > 1) && (!texStorage() || level < halfSizes); ++level) {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            bytes += size_t(w) * size_t(h) * 4;
        }
        return bytes;
    }

    // GL ES 3's call that makes a texture's levels at once; null without it.
    using TexStorage2D = void (*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
    TexStorage2D texStorage() {
        if (!texStorageAsked_) {
            texStorageAsked_ = true;
#if !defined(__EMSCRIPTEN__)
            if (mipmapSupport().maxLevel)
                texStorage_ = reinterpret_cast<TexStorage2D>(eglGetProcAddress("glTexStorage2D"));
#endif
        }
        return texStorage_;
    }

    // What this GL does with half sizes, asked once: GL ES 2 makes them only
    // for pages of power-of-two sides (without an extension) and makes them
    // all, down to one pixel; GL ES 3 can stop at the level the art needs.
    struct MipmapSupport {
        bool anySize = false, maxLevel = false;
    };
    static constexpr GLenum kTextureMaxLevel = 0x813D;  // GL_TEXTURE_MAX_LEVEL of GL ES 3
    const MipmapSupport& mipmapSupport() {
        if (!mipmapsAsked_) {
            const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
            const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
            const bool es3 = version && std::strncmp(version, "OpenGL ES ", 10) == 0 && version[10] >= '3';
            mipmaps_.anySize = es3 || (extensions && std::strstr(extensions, "GL_OES_texture_npot"));
            mipmaps_.maxLevel = es3;
            mipmapsAsked_ = true;
        }
        return mipmaps_;
    }

    // Art at a scale above 1 shows smaller than its pixels: its pages carry
    // half sizes (mipmaps) down to the level of scale 1, so that art at scale
    // 2 on a screen of the design size shows, from the half-size level, just
    // what the same art at scale 1 shows (the atlas frames and places pictures
    // so that the half size of a page is the page of the scale-1 pictures).
    // 0: the page has none (scale-1 art, or a page of uneven sides this GL
    // cannot make them for).
    int halfSizesFor(const AtlasPage& page) {
        float scale = 1;
        for (const Texture* t : page.members) scale = std::max(scale, t->scale);
        if (scale <= 1) return 0;
        const auto powerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
        if (!(powerOfTwo(page.width) && powerOfTwo(page.height)) && !mipmapSupport().anySize) return 0;
        return std::max(1, int(std::lround(std::log2(scale))));
    }

    bool fitsThisGL(const AtlasPage& page) {
        if (!maxTextureSide_) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSide_);
        if (page.width <= maxTextureSide_ && page.height <= maxTextureSide_) return true;
        const Texture* t = page.members.empty() ? nullptr : page.members.front();
        if (t && tooLarge_.insert(t->name).second)
            log("renderer: picture %s (%d x %d) is larger than this GL allows (%d)", t->name.c_str(), t->width,
                t->height, int(maxTextureSide_));
        return false;
    }

    // Pages not on the GPU yet get a GL texture of their size; their pixels
    // are put together on worker threads and go up a band a frame
    // (advanceUploads) or at once when a frame needs them (completePage).
    // Pages already there or on their way are left as they are.
    void startUploads(const std::vector<AtlasPage*>& pages) {
        for (AtlasPage* page : pages) {
            if (owns(page)) continue;
            page->glName = 0;
            page->rowsUploaded = 0;
            page->piecesUploaded = 0;
            if (!fitsThisGL(*page)) continue;
            for (Texture* t : page->members) t->uploaded = false;
            page->glName = textureFor(*page);
            glNames_[page->glName] = page;
            pending_.push_back({page->glName, page});
        }
        assembleAhead();
    }

    bool isPending(const AtlasPage* page) const {
        return std::any_of(pending_.begin(), pending_.end(), [&](const auto& p) { return p.second == page; });
    }

    // The next few pages on their way are put together; the others wait their
    // turn, so that only a few pages' pixels are held at a time.
    void assembleAhead() {
        for (size_t i = 0; i < std::min(pending_.size(), kPagesAssembledAhead); ++i)
            if (pending_[i].second->single || !madeWithoutStorage(*pending_[i].second)) assemble(pending_[i].second);
    }

    // A page of even sides whose only half size is the one art at scale 2
    // needs (a GL that stops at that level) has it made on the worker threads
    // with its pixels, and taken up in bands after them (glGenerateMipmap of
    // a 2048 x 2048 page took llvmpipe 14 to 19 ms in one frame); other pages
    // with half sizes have the GPU make them once their last band is up.
    bool halfSizeMadeAhead(const AtlasPage& page) {
        return page.width % 2 == 0 && page.height % 2 == 0 && halfSizesFor(page) == 1 && mipmapSupport().maxLevel;
    }
    void assemble(AtlasPage* page) { textures_.assemble(page, halfSizeMadeAhead(*page)); }

    // The page's next texture storage to make (a pass of the driver over all
    // of it): its own, or, once its rows are up, its half size's.
    bool needsStorage(AtlasPage* page) {
        if (noStorage_.count(page->glName)) return true;
        return page->rowsUploaded >= page->height && !halfStorage_.count(page->glName) &&
               textures_.assembledHalfSize(page);
    }
    void makeStorage(AtlasPage* page) {
        GLuint name = page->glName;
        if (noStorage_.erase(name)) {
            gl_.texture = 0;
            const int halfSizes = halfSizesFor(*page);
            const size_t bytes = storageOf(page->width, page->height, halfSizes);
            storageAhead_.spend(bytes, [&] {
                if (halfSizes > 0 && makeLevels(*page, halfSizes)) return;
                makeTexture(page->width, page->height, nullptr, &name, halfSizes);
                // Its half size's storage with its own, in the same pass.
                if (halfSizeMadeAhead(*page)) makeHalfStorage(*page);
            });
            storageBytes_[name] = bytes;
            levelsOf_[name] = halfSizes;
            ++storageMade_;
            return;
        }
        makeHalfStorage(*page);
    }
    // On GL ES 3, a page with half sizes gets the storage of just its levels
    // at once (glTexImage2D has llvmpipe make room for every level down to
    // one pixel: a third more than the page's own pixels instead of a
    // quarter). False where there is no such call.
    bool makeLevels(const AtlasPage& page, int halfSizes) {
        const TexStorage2D texStorage2D = texStorage();
        if (!texStorage2D) return false;
        constexpr GLenum kRgba8 = 0x8058;  // GL_RGBA8 of GL ES 3
        bindTexture(page.glName);
        setHalfSizes(halfSizes);
        texStorage2D(GL_TEXTURE_2D, halfSizes + 1, kRgba8, page.width, page.height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        halfStorage_.insert(page.glName);
        return true;
    }
    void makeHalfStorage(const AtlasPage& page) {
        bindTexture(page.glName);
        glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA, page.width / 2, page.height / 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        halfStorage_.insert(page.glName);
    }
    // The storage the page's texture is made with, every level.
    size_t storageFor(AtlasPage& page) { return storageOf(page.width, page.height, halfSizesFor(page)); }
    bool madeWithoutStorage(const AtlasPage& page) const { return noStorage_.count(page.glName) > 0; }

    // Up to `budget` bytes of the page's rows (0: all of them), its half
    // size's after its own; returns the bytes taken up.
    size_t uploadRows(AtlasPage* page, size_t budget) {
        TextureCache& cache = textures_;
        if (cache.comesInPieces(page)) return uploadPieces(page, budget);
        const uint8_t* pixels = cache.assembledPixels(page);
        if (noStorage_.count(page->glName)) {
            makeStorage(page);
        } else if (page->rowsUploaded == 0) {
            bindTexture(page->glName);
            setHalfSizes(halfSizesFor(*page));
        }
        size_t taken = 0;
        // Rows of `rowBytes` the budget leaves, of `left` (at least one when nothing went up yet).
        auto share = [&](int left, size_t rowBytes) {
            if (!budget) return left;
            const size_t room = budget > taken ? budget - taken : 0;
            return std::min(left, std::max(taken ? 0 : 1, int(room / rowBytes)));
        };
        const size_t rowBytes = size_t(page->width) * 4;
        const int rows = share(page->height - page->rowsUploaded, rowBytes);
        if (pixels && rows > 0) {
            bindTexture(page->glName);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, page->rowsUploaded, page->width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                            pixels + size_t(page->rowsUploaded) * rowBytes);
            taken += size_t(rows) * rowBytes;
        }
        page->rowsUploaded = pixels ? page->rowsUploaded + std::max(rows, 0) : page->height;
        cache.uploadedRows(page, page->rowsUploaded, page->halfRowsUploaded);
        if (page->rowsUploaded < page->height) return taken;
        const uint8_t* half = pixels ? cache.assembledHalfSize(page) : nullptr;
        if (half) {
            // Its storage is made in a frame of its own, unless the page is wanted now.
            if (!halfStorage_.count(page->glName)) {
                if (budget && taken) return taken;
                makeStorage(page);
            }
            const int halfWidth = page->width / 2, halfHeight = page->height / 2;
            const size_t halfRowBytes = size_t(halfWidth) * 4;
            const int halfRows = share(halfHeight - page->halfRowsUploaded, halfRowBytes);
            if (halfRows > 0) {
                bindTexture(page->glName);
                glTexSubImage2D(GL_TEXTURE_2D, 1, 0, page->halfRowsUploaded, halfWidth, halfRows, GL_RGBA,
                                GL_UNSIGNED_BYTE, half + size_t(page->halfRowsUploaded) * halfRowBytes);
                taken += size_t(halfRows) * halfRowBytes;
                page->halfRowsUploaded += halfRows;
                cache.uploadedRows(page, page->rowsUploaded, page->halfRowsUploaded);
            }
            if (page->halfRowsUploaded < halfHeight) return taken;
        }
        pageIsUp(page, pixels && !half && halfSizesFor(*page) > 0);
        return taken;
    }

    // Every row or piece of the page is on the GPU (`halve`: the GPU makes its
    // half sizes now, from the whole page); the next pages come together.
    void pageIsUp(AtlasPage* page, bool halve) {
        if (halve) {
            bindTexture(page->glName);
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        textures_.finishAssembly(page);
        pending_.erase(
            std::remove_if(pending_.begin(), pending_.end(), [&](const auto& p) { return p.second == page; }),
            pending_.end());
        assembleAhead();
    }

    // Up to `budget` bytes of a shared page's pieces (at least one; 0: all of
    // them, waited for), each a picture framed in its place, with its place's
    // half size; returns the bytes taken up.
    size_t uploadPieces(AtlasPage* page, size_t budget) {
        TextureCache& cache = textures_;
        size_t taken = 0;
        // Half sizes the GPU makes (GL ES 2) are made from the whole page, so
        // what lies between the pictures is cleared first, as a page put
        // together whole would have it (a texture a gone page left holds that page).
        const bool halvedByTheGpu = halfSizesFor(*page) > 0 && !halfSizeMadeAhead(*page);
        if (noStorage_.count(page->glName)) {
            makeStorage(page);
        } else if (page->piecesUploaded == 0) {
            bindTexture(page->glName);
            setHalfSizes(halfSizesFor(*page));
        }
        if (halvedByTheGpu && page->piecesUploaded == 0) taken += clearPage(*page);
        const size_t room = budget == 0 ? 0 : std::max<size_t>(1, budget > taken ? budget - taken : 0);
        for (const PagePiece& piece : cache.takePieces(page, room)) {
            bindTexture(page->glName);
            glTexSubImage2D(GL_TEXTURE_2D, 0, piece.x, piece.y, piece.width, piece.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            piece.rgba.data());
            if (!piece.half.empty()) {
                if (!halfStorage_.count(page->glName)) makeHalfStorage(*page);
                bindTexture(page->glName);
                glTexSubImage2D(GL_TEXTURE_2D, 1, piece.x / 2, piece.y / 2, piece.width / 2, piece.height / 2, GL_RGBA,
                                GL_UNSIGNED_BYTE, piece.half.data());
            }
            taken += piece.bytes();
        }
        if (cache.allPiecesTaken(page)) pageIsUp(page, halvedByTheGpu);
        return taken;
    }

    // The page's rows all zero, a band at a time from one small block; returns the bytes taken up.
    size_t clearPage(const AtlasPage& page) {
        static const std::vector<uint8_t> zeros(size_t(kAtlasPageSide) * 64 * 4, 0);
        const int band = std::max(1, int(zeros.size() / (size_t(page.width) * 4)));
        bindTexture(page.glName);
        for (int y = 0; y < page.height; y += band)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, page.width, std::min(band, page.height - y), GL_RGBA,
                            GL_UNSIGNED_BYTE, zeros.data());
        return size_t(page.width) * size_t(page.height) * 4;
    }

    void completePage(AtlasPage* page) {
        if (!owns(page) || !isPending(page)) return;
        assemble(page);
        uploadRows(page, 0);
    }

    // Pages whose pixels are together go up, in the order they were asked
    // for, a frame's share at a time.
    void advanceUploads() {
        // The memory of the next texture to make is faulted in ahead, off this
        // thread; with none to make (its page went first), it goes back.
        auto next = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const auto& entry) { return madeWithoutStorage(*entry.second); });
        if (next != pending_.end())
            storageAhead_.prepare(storageFor(*next->second));
        else
            storageAhead_.release();
        size_t waiting = 0;
        for (const auto& entry : pending_) waiting += size_t(entry.second->width) * size_t(entry.second->height) * 4;
        size_t budget = std::clamp(waiting / kFramesToCatchUp, kUploadBytesPerFrame, kMostUploadBytesPerFrame);
        bool worked = retireOne();
        for (size_t i = 0; i < pending_.size() && budget > 0;) {
            AtlasPage* page = pending_[i].second;
            // Storage is made in a frame that does nothing more (llvmpipe
            // clears it: 2 to 3 ms for a 2048 x 2048 page with its half size
            // on memory faulted in ahead, 15 ms on fresh memory), so it waits
            // for a frame that has done nothing yet; pages get theirs in the
            // order they were asked for, whether their pixels are together yet or not.
            if (madeWithoutStorage(*page)) {
                if (worked) {
                    ++i;
                    continue;
                }
                makeStorage(page);
                assembleAhead();
                return;
            }
            if (!textures_.isAssembled(page) && !textures_.hasReadyPiece(page)) {
                ++i;
                continue;
            }
            if (needsStorage(page)) {  // its half size's
                if (worked) {
                    ++i;
                    continue;
                }
                makeStorage(page);
                return;
            }
            worked = true;
            const size_t before = pending_.size();
            budget -= std::min(budget, uploadRows(page, budget));
            if (pending_.size() == before) ++i;
        }
    }

    // Whole pages at once: put together (on worker threads) and uploaded.
    void uploadPages(const std::vector<AtlasPage*>& pages) {
        if (pages.empty()) return;
        startUploads(pages);
        for (AtlasPage* page : pages) completePage(page);
    }

    // One picture onto a page already on the GPU.
    void uploadOnto(Texture* t) {
        AtlasPage* page = t->page;
        if (page->single) {
            if (owns(page)) releasePage(page->glName);
            page->glName = 0;
            uploadPages({page});
            return;
        }
        completePage(page);
        if (!textures_.decode(t)) return;
        const int border = atlasBorderOf(*t);
        const int w = t->width + 2 * border, h = t->height + 2 * border;
        std::vector<uint8_t> framed(size_t(w) * size_t(h) * 4);
        copyFramed(t->rgba.data(), t->width, t->height, framed.data(), w, border, border, border);
        bindTexture(page->glName);
        glTexSubImage2D(GL_TEXTURE_2D, 0, t->x - border, t->y - border, w, h, GL_RGBA, GL_UNSIGNED_BYTE, framed.data());
        GLint filter = GL_LINEAR;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        if (filter != GL_LINEAR) glGenerateMipmap(GL_TEXTURE_2D);  // its half sizes follow
        t->uploaded = true;
        TextureCache::releasePixels(t);
    }

    // The quad's page coordinates, given for the picture's place on one page,
    // for its place on another (the same picture's twin). Pages of a shared
    // atlas have power-of-two sides, so the way back is exact.
    static void moveOnPage(std::vector<QuadVertex>& vertices, size_t quad, const Texture& from, const Texture& to) {
        for (size_t c = quad * 4; c < quad * 4 + 4; ++c) {
            Vec2 uv{vertices[c].u, vertices[c].v};
            if (!from.page->single)
                uv = {(uv.x * float(from.page->width) - float(from.x)) / float(from.width),
                      (uv.y * float(from.page->height) - float(from.y)) / float(from.height)};
            uv = pageCoordinate(to, uv);
            vertices[c].u = uv.x;
            vertices[c].v = uv.y;
        }
    }

    // Pictures the queue shows that no screen's preparation placed (a screen
    // drawn before it was prepared, a picture swapped in late): placed and
    // uploaded now, and their quads pointed at their pages.
    void makeReady(RenderQueue& queue) {
        // A renderer's first frame is the preparation of the screen it finds
        // (built before it came, or drawn by another renderer until now).
        const bool firstFrame = !hasDrawn_;
        hasDrawn_ = true;
        TextureCache& cache = textures_;
        std::optional<PreparationScope> preparing;
        if (firstFrame) preparing.emplace(cache);
        const bool placed = atlas_.placeUnplaced(queue);
        bool missing = false;
        for (const QuadState& q : queue.states())
            if (q.texture && q.texture->hasPixels() && q.texture->page &&
                (!q.texture->uploaded || !owns(q.texture->page)))
                missing = true;
        if (!placed && !missing) return;
        std::vector<AtlasPage*> pages;
        for (const QuadState& q : queue.states())
            if (q.texture && q.texture->page && !owns(q.texture->page) &&
                std::find(pages.begin(), pages.end(), q.texture->page) == pages.end())
                pages.push_back(q.texture->page);
        // The first frame uploads every page, drawn yet or not.
        if (firstFrame)
            for (const auto& page : cache.pages())
                if (!owns(page.get()) && std::find(pages.begin(), pages.end(), page.get()) == pages.end())
                    pages.push_back(page.get());
        uploadPages(pages);
        // Pictures shown before their page is whole: the frame waits for the page.
        std::vector<const Texture*> waited;
        std::vector<AtlasPage*> unfinished;
        for (size_t i = 0; i < queue.size(); ++i) {
            QuadState& q = queue.states()[i];
            Texture* t = q.texture;
            if (!t || !t->page || !owns(t->page) || !isPending(t->page)) continue;
            // The outgoing screen swapping in a picture whose twin is on its
            // way draws the picture from its own page meanwhile.
            if (Texture* earlier = cache.uploadedEarlierTwin(t);
                earlier && owns(earlier->page) && !isPending(earlier->page)) {
                if (q.onPage) moveOnPage(queue.vertices(), i, *t, *earlier);
                q.texture = earlier;
                continue;
            }
            if (std::find(waited.begin(), waited.end(), t) == waited.end()) waited.push_back(t);
            if (std::find(unfinished.begin(), unfinished.end(), t->page) == unfinished.end())
                unfinished.push_back(t->page);
        }
        for (AtlasPage* page : unfinished) completePage(page);
        if (!firstFrame) cache.noteWaited(long(waited.size()));
        std::vector<QuadVertex>& vertices = queue.vertices();
        for (size_t i = 0; i < queue.size(); ++i) {
            QuadState& q = queue.states()[i];
            Texture* t = q.texture;
            if (!t || !t->page) continue;
            if (!t->uploaded && t->hasPixels() && owns(t->page)) uploadOnto(t);
            if (q.onPage) continue;
            for (size_t c = i * 4; c < i * 4 + 4; ++c) {
                const Vec2 uv = pageCoordinate(*t, {vertices[c].u, vertices[c].v});
                vertices[c].u = uv.x;
                vertices[c].v = uv.y;
            }
            q.onPage = true;
        }
    }

    // --- Drawing ----------------------------------------------------------------------------

    struct Batch {
        GLuint texture;
        const AtlasPage* page;  // null: the lone white texture
        unsigned blendSource, blendDestination;
        bool clipped;
        Rect clip;
        size_t firstQuad, quadCount;

        bool sameState(const QuadState& q) const {
            return blendSource == q.blendSource && blendDestination == q.blendDestination && clipped == q.clipped &&
                   (!clipped || clip == q.clip) && quadCount < kMaxQuadsPerBatch;
        }
    };

    // A quad that cannot show (its picture could not be uploaded, its clip is
    // empty) shrinks to a point: it draws nothing and keeps its batch whole.
    static void collapse(std::vector<QuadVertex>& vertices, size_t quad) {
        for (size_t c = quad * 4 + 1; c < quad * 4 + 4; ++c) {
            vertices[c].x = vertices[quad * 4].x;
            vertices[c].y = vertices[quad * 4].y;
        }
    }

    void drawQueue(const RenderQueue& constQueue, Size designSize, int targetWidth, int targetHeight) {
        if (constQueue.empty() || designSize.width <= 0 || designSize.height <= 0) return;
        // Once no transition shows, the screen that went out swaps nothing in any more.
        // Its pages go then, unless a picture on them still shows.
        if (atlas_.letOutgoingGo()) TextureCache::returnFreedMemory();
        // The queue is the caller's; its vertices are finished here, in place.
        RenderQueue& queue = const_cast<RenderQueue&>(constQueue);
        advanceUploads();
        makeReady(queue);

        std::vector<QuadVertex>& vertices = queue.vertices();
        const std::vector<QuadState>& states = queue.states();
        batches_.clear();
        for (size_t i = 0; i < states.size(); ++i) {
            const QuadState& q = states[i];
            Batch* open = batches_.empty() ? nullptr : &batches_.back();
            const bool contiguous = open && open->firstQuad + open->quadCount == i;
            const bool empty = q.clipped && (q.clip.size.width <= 0 || q.clip.size.height <= 0);
            const bool unshown = empty || (q.texture && (!q.texture->uploaded || !owns(q.texture->page)));
            if (unshown) {
                collapse(vertices, i);
                if (contiguous && open->quadCount < kMaxQuadsPerBatch) ++open->quadCount;
                continue;
            }
            GLuint texture;
            const AtlasPage* page;
            if (q.texture) {
                page = q.texture->page;
                texture = page->glName;
            } else if (contiguous && open->page && !open->page->single && open->sameState(q)) {
                // Untextured: the white square of the page already bound.
                page = open->page;
                texture = open->texture;
                const Vec2 white{kAtlasWhiteCentre / float(page->width), kAtlasWhiteCentre / float(page->height)};
                for (size_t c = i * 4; c < i * 4 + 4; ++c) {
                    vertices[c].u = white.x;
                    vertices[c].v = white.y;
                }
            } else {
                page = nullptr;
                texture = whiteTexture_;
            }
            if (contiguous && open->texture == texture && open->sameState(q)) {
                ++open->quadCount;
            } else {
                batches_.push_back({texture, page, q.blendSource, q.blendDestination, q.clipped, q.clip, i, 1});
            }
        }
        if (batches_.empty()) return;
        useProgram(designSize);
        bindArrayBuffer(vertexBuffer_);
        // The one copy of the frame's vertices: from the queue to GL.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(QuadVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        bindElementBuffer(indexBuffer_);
        gl_.attributeBase = ~size_t(0);  // the buffer is new: pointers are set again

        const float sx = float(targetWidth) / designSize.width, sy = float(targetHeight) / designSize.height;
        for (const Batch& b : batches_) {
            if (gl_.attributeBase == ~size_t(0) || b.firstQuad < gl_.attributeBase ||
                b.firstQuad + b.quadCount > gl_.attributeBase + kMaxQuadsPerBatch)
                setAttributeBase(b.firstQuad);
            bindTexture(b.texture);
            setBlend(b.blendSource, b.blendDestination);
            if (b.clipped) {
                const GLint x0 = GLint(std::lround(b.clip.minX() * sx)), x1 = GLint(std::lround(b.clip.maxX() * sx));
                const GLint y0 = GLint(std::lround(b.clip.minY() * sy)), y1 = GLint(std::lround(b.clip.maxY() * sy));
                const GLint box[4] = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
                setScissor(true, box);
            } else {
                setScissor(false);
            }
            const size_t firstIndex = (b.firstQuad - gl_.attributeBase) * 6;
            glDrawElements(GL_TRIANGLES, GLsizei(b.quadCount * 6), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(firstIndex * sizeof(uint16_t)));
            ++drawCalls_;
        }
        // Whoever clears next must reach the whole target.
        setScissor(false);
    }

    bool bindOffscreenTarget(int width, int height) {
        if (offscreen_.rebind(width, height)) return true;
        offscreen_.destroy();
        gl_.texture = 0;  // making a target binds its texture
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
                for (int c = 0; c < 3; ++c) dst[c] = a == 0 ? 0 : uint8_t(std::min(255u, (src[c] * 255u + a / 2) / a));
                dst[3] = uint8_t(a);
            }
        }
    }

    void deleteGLObjects() {
        // Pages that outlive this renderer keep a stale name; the next renderer
        // does not own it and uploads them again.
        for (auto& entry : glNames_) {
            GLuint n = entry.first;
            glDeleteTextures(1, &n);
        }
        glNames_.clear();
        forgetFreeTextures();
        for (GLuint name : retiring_) glDeleteTextures(1, &name);
        retiring_.clear();
        if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
        offscreen_.destroy();
        if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
        if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
        if (program_) glDeleteProgram(program_);
    }

    static constexpr GLuint kPosition = 0, kTexCoord = 1, kColor = 2;

    TextureCache& textures_;
    AtlasPlanner& atlas_;
    GLuint program_ = 0;
    GLint designSizeUniform_ = -1, textureUniform_ = -1, premultiplyUniform_ = -1;
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0, whiteTexture_ = 0;
    GLint maxTextureSide_ = 0;
    bool mipmapsAsked_ = false;
    bool texStorageAsked_ = false;
    TexStorage2D texStorage_ = nullptr;
    MipmapSupport mipmaps_;
    TextureTarget offscreen_;
    GlState gl_;
    bool failed_ = false;
    bool hasDrawn_ = false;
    int drawCalls_ = 0;
    // GL name -> the page it was made for (compared, never followed, so a
    // page the cache dropped without telling us cannot be mistaken for a new one).
    std::unordered_map<unsigned, const AtlasPage*> glNames_;
    // Pages on their way to the GPU (GL name, page), in the order they were asked for.
    std::vector<std::pair<unsigned, AtlasPage*>> pending_;
    std::unordered_set<unsigned> noStorage_;             // names whose storage is not made yet
    std::unordered_set<unsigned> halfStorage_;           // names whose half size's storage is made
    std::unordered_map<unsigned, size_t> storageBytes_;  // names whose storage is made: its bytes, every level
    std::unordered_map<unsigned, int> levelsOf_;         // names whose storage is made: its half sizes
    struct FreeTexture {
        GLuint name;
        int width, height, levels;
    };
    std::vector<FreeTexture> free_;  // textures of pages gone, for pages of their size
    size_t freeBytes_ = 0;
    long storageMade_ = 0;
    MemoryAhead storageAhead_;                  // the next texture's memory, faulted in ahead
    std::vector<GLuint> retiring_;              // textures nobody draws, to go one a frame
    std::unordered_set<std::string> tooLarge_;  // logged once each
    std::vector<Batch> batches_;
};

}  // namespace

std::unique_ptr<Renderer> makeGlesRenderer(TextureCache& textures, AtlasPlanner& atlas) {
    auto renderer = std::make_unique<GlesRenderer>(textures, atlas);
    if (!renderer->ready()) return nullptr;
    return renderer;
}

}  // namespace engine
