// The property lists that particle design tools export: one dictionary of
// emitter settings, the texture named by file or embedded as base64 text of a
// gzip- or zlib-compressed (or plain) PNG.

#include <plist/plist.h>
#include <zlib.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "storage/Files.h"
#include "core/Log.h"
#include "nodes/ParticleSystem.h"
#include "render/TextureCache.h"

namespace engine {
namespace {

// More than any design tool offers; a damaged count must not exhaust memory.
constexpr int kMaxParticlesLimit = 10000;
// Generous for one particle picture; stops a damaged stream from growing without end.
constexpr size_t kMaxInflatedBytes = 64u << 20;

// A particle list is one dictionary of numbers and strings. libplist reads
// and frees nested arrays and dictionaries recursively, so a file nesting them
// a hundred thousand deep would exhaust the stack; a list with more of them
// (XML), or more objects in all (binary), than this is refused unread.
constexpr size_t kMaxContainers = 1024;

struct PlistDeleter {
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

bool readNumber(plist_t dict, const char* key, double& out) {
    plist_t node = plist_dict_get_item(dict, key);
    if (!node) return false;
    switch (plist_get_node_type(node)) {
        case PLIST_REAL: plist_get_real_val(node, &out); return true;
        case PLIST_UINT: {
            uint64_t v = 0;
            plist_get_uint_val(node, &v);
            out = double(int64_t(v));  // negative integers are kept in two's complement
            return true;
        }
        case PLIST_BOOLEAN: {
            uint8_t v = 0;
            plist_get_bool_val(node, &v);
            out = v ? 1 : 0;
            return true;
        }
        case PLIST_STRING: {
            // Some tools write numbers as text.
            const char* text = plist_get_string_ptr(node, nullptr);
            if (!text) return false;
            char* end = nullptr;
            double v = std::strtod(text, &end);
            if (end == text) return false;
            out = v;
            return true;
        }
        default: return false;
    }
}

void readFloat(plist_t dict, const char* key, float& out) {
    double v = 0;
    // A value past a float's range is no setting a tool writes; the default stays.
    if (readNumber(dict, key, v) && std::isfinite(v) && std::fabs(v) <= double(FLT_MAX)) out = float(v);
}

void readColor(plist_t dict, const char* prefix, Color4F& out) {
    const std::string p = prefix;
    readFloat(dict, (p + "Red").c_str(), out.r);
    readFloat(dict, (p + "Green").c_str(), out.g);
    readFloat(dict, (p + "Blue").c_str(), out.b);
    readFloat(dict, (p + "Alpha").c_str(), out.a);
}

bool isBlendFactor(double v) {
    // GL_ZERO, GL_ONE and GL_SRC_COLOR .. GL_SRC_ALPHA_SATURATE.
    return v == 0 || v == 1 || (v >= 0x0300 && v <= 0x0308 && v == std::floor(v));
}

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Whitespace (the tools wrap long lines) is skipped; anything else that is not
// base64 makes the text unreadable.
bool decodeBase64(const char* text, size_t length, std::vector<unsigned char>& out) {
    out.clear();
    uint32_t bits = 0;
    int bitCount = 0;
    bool padding = false;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int v = base64Value(c);
        if (v < 0 || padding) return false;
        bits = (bits << 6) | uint32_t(v);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<unsigned char>((bits >> bitCount) & 0xff));
        }
    }
    return !out.empty();
}

bool inflateAny(const std::vector<unsigned char>& in, std::vector<unsigned char>& out) {
    z_stream stream{};
    // 15 + 32: a gzip or a zlib header, whichever it is.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = uInt(in.size());
    out.clear();
    int status = Z_OK;
    unsigned char chunk[16384];
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        if (out.size() > kMaxInflatedBytes) {
            status = Z_MEM_ERROR;
            break;
        }
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_DATA_ERROR;  // input ended before the stream did
        }
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END && !out.empty();
}

// The embedded picture as PNG bytes; false when the data cannot be read.
bool readEmbeddedImage(plist_t dict, std::vector<unsigned char>& png) {
    plist_t node = plist_dict_get_item(dict, "textureImageData");
    if (!node) return true;
    std::vector<unsigned char> raw;
    if (plist_get_node_type(node) == PLIST_STRING) {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        if (!text || length == 0) return true;  // present but empty: no embedded picture
        if (!decodeBase64(text, size_t(length), raw)) return false;
    } else if (plist_get_node_type(node) == PLIST_DATA) {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        if (!bytes || length == 0) return true;
        raw.assign(bytes, bytes + length);
    } else {
        return false;
    }
    if (hasPngSignature(raw.data(), raw.size())) {
        png = std::move(raw);
        return true;
    }
    return inflateAny(raw, png);
}

// Counts every <array and <dict tag (comments included: a count that is too
// high only refuses a strange file, one that is too low would let a deep one by).
size_t xmlContainers(const std::string& text) {
    size_t count = 0;
    for (size_t at = text.find('<'); at != std::string::npos && count <= kMaxContainers; at = text.find('<', at + 1)) {
        if (text.compare(at + 1, 5, "array") == 0 || text.compare(at + 1, 4, "dict") == 0) ++count;
    }
    return count;
}

// The object count of a binary list, from the trailer of its last 32 bytes.
uint64_t binaryObjects(const std::string& text) {
    if (text.size() < 8 + 32) return UINT64_MAX;
    uint64_t count = 0;
    for (size_t i = text.size() - 24; i < text.size() - 16; ++i) count = (count << 8) | uint8_t(text[i]);
    return count;
}

bool isBinaryPlist(const std::string& text) { return text.compare(0, 8, "bplist00") == 0; }

bool parseInto(const std::string& text, ParticleConfig& out, std::string& why) {
    out = ParticleConfig{};
    if (text.empty()) {
        why = "empty";
        return false;
    }
    if (text.size() > UINT32_MAX) {
        why = "too large";
        return false;
    }
    if (isBinaryPlist(text) ? binaryObjects(text) > kMaxContainers : xmlContainers(text) > kMaxContainers) {
        why = "nested too deep or too many arrays and dictionaries";
        return false;
    }
    plist_t rootRaw = nullptr;
    plist_from_memory(text.data(), uint32_t(text.size()), &rootRaw);
    PlistPtr root(rootRaw);
    if (!root) {
        why = "not a property list";
        return false;
    }
    plist_t dict = root.get();
    if (plist_get_node_type(dict) != PLIST_DICT) {
        why = "not a dictionary";
        return false;
    }

    double number = 0;
    if (readNumber(dict, "emitterType", number) && number == 1) out.emitterType = ParticleConfig::Emitter::Radius;
    if (readNumber(dict, "maxParticles", number) && std::isfinite(number)) {
        if (number > kMaxParticlesLimit) {
            log("particle list asks for %.0f particles; %d are made", number, kMaxParticlesLimit);
            number = kMaxParticlesLimit;
        }
        out.maxParticles = number > 0 ? int(number) : 0;
    }
    readFloat(dict, "duration", out.duration);
    if (out.duration < 0) out.duration = -1;
    readFloat(dict, "particleLifespan", out.lifespan);
    readFloat(dict, "particleLifespanVariance", out.lifespanVariance);
    readFloat(dict, "angle", out.angle);
    readFloat(dict, "angleVariance", out.angleVariance);
    readFloat(dict, "speed", out.speed);
    readFloat(dict, "speedVariance", out.speedVariance);
    readFloat(dict, "gravityx", out.gravity.x);
    readFloat(dict, "gravityy", out.gravity.y);
    readFloat(dict, "sourcePositionVariancex", out.sourcePositionVariance.x);
    readFloat(dict, "sourcePositionVariancey", out.sourcePositionVariance.y);
    readFloat(dict, "radialAcceleration", out.radialAcceleration);
    readFloat(dict, "radialAccelVariance", out.radialAccelVariance);
    readFloat(dict, "tangentialAcceleration", out.tangentialAcceleration);
    readFloat(dict, "tangentialAccelVariance", out.tangentialAccelVariance);
    readFloat(dict, "startParticleSize", out.startSize);
    readFloat(dict, "startParticleSizeVariance", out.startSizeVariance);
    readFloat(dict, "finishParticleSize", out.finishSize);
    // Exported files spell this one with a capital F.
    readFloat(dict, "FinishParticleSizeVariance", out.finishSizeVariance);
    readFloat(dict, "finishParticleSizeVariance", out.finishSizeVariance);
    readColor(dict, "startColor", out.startColor);
    readColor(dict, "startColorVariance", out.startColorVariance);
    readColor(dict, "finishColor", out.finishColor);
    readColor(dict, "finishColorVariance", out.finishColorVariance);
    readFloat(dict, "rotationStart", out.rotationStart);
    readFloat(dict, "rotationStartVariance", out.rotationStartVariance);
    readFloat(dict, "rotationEnd", out.rotationEnd);
    readFloat(dict, "rotationEndVariance", out.rotationEndVariance);
    readFloat(dict, "maxRadius", out.maxRadius);
    readFloat(dict, "maxRadiusVariance", out.maxRadiusVariance);
    readFloat(dict, "minRadius", out.minRadius);
    readFloat(dict, "rotatePerSecond", out.rotatePerSecond);
    readFloat(dict, "rotatePerSecondVariance", out.rotatePerSecondVariance);
    if (readNumber(dict, "blendFuncSource", number) && isBlendFactor(number)) out.blendSource = unsigned(number);
    if (readNumber(dict, "blendFuncDestination", number) && isBlendFactor(number))
        out.blendDestination = unsigned(number);

    if (plist_t name = plist_dict_get_item(dict, "textureFileName");
        name && plist_get_node_type(name) == PLIST_STRING) {
        if (const char* text = plist_get_string_ptr(name, nullptr)) out.textureFileName = text;
    }
    if (!readEmbeddedImage(dict, out.textureImageData)) {
        // The emitter is still good; the picture may yet come from textureFileName.
        log("particle list: the embedded picture cannot be read");
        out.textureImageData.clear();
    }
    return true;
}

}  // namespace

bool parseParticleConfig(const std::string& xml, ParticleConfig& out) {
    std::string why;
    if (parseInto(xml, out, why)) return true;
    log("damaged particle list: %s", why.c_str());
    return false;
}

bool loadParticleConfig(const std::string& path, ParticleConfig& out) {
    std::string text, why;
    const Services* engine = Services::current();
    const std::string name = engine && engine->files ? engine->files->nameInLog(path) : path;
    if (!FileSystem::readFile(path, text)) {
        out = ParticleConfig{};
        log("particle list cannot be read: %s", name.c_str());
        return false;
    }
    if (parseInto(text, out, why)) return true;
    log("damaged particle list %s: %s", name.c_str(), why.c_str());
    return false;
}

}  // namespace engine
