// Particle lists: XML (or binary) property lists with the emitter's settings
// and a picture named by file or embedded as base64 of gzip, zlib or plain
// PNG bytes. A damaged list is logged and makes no particles; a damaged
// picture inside a good list leaves the emitter without its picture.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cfloat>
#include <cmath>
#include <fstream>

#include "EngineTestFixture.h"
#include "Mutator.h"
#include "nodes/ParticleSystem.h"
#include "render/RenderQueue.h"

using namespace engine;

namespace {

// Takes every fixture list but tops up from the asset pack only until the corpus holds 16, so a
// large pack cannot crowd out the fixtures. filesIn sorts by name, which keeps the corpus order,
// and so the mutants of a fixed seed, the same from run to run.
std::vector<fuzz::Bytes> seedCorpus() {
    std::vector<fuzz::Bytes> corpus = fuzz::filesIn(PARTICLE_FIXTURES, ".plist");
    for (const fuzz::Bytes& list : fuzz::filesIn(ASSET_PACK, ".plist")) {
        if (corpus.size() >= 16) break;
        corpus.push_back(list);
    }
    return corpus;
}

bool finite(const Color4F& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// Every number read from a list is one the simulation can use.
void expectUsable(const ParticleConfig& c, const fuzz::Bytes& input) {
    EXPECT_GE(c.maxParticles, 0) << fuzz::printable(input);
    EXPECT_LE(c.maxParticles, 10000) << fuzz::printable(input);
    for (float v : {c.duration, c.lifespan, c.lifespanVariance, c.angle, c.angleVariance, c.speed, c.speedVariance,
                    c.gravity.x, c.gravity.y, c.startSize, c.finishSize, c.maxRadius, c.minRadius, c.rotatePerSecond})
        EXPECT_TRUE(std::isfinite(v)) << fuzz::printable(input);
    EXPECT_TRUE(finite(c.startColor) && finite(c.finishColor)) << fuzz::printable(input);
}

class ParticleList : public EngineTest {
protected:
    // The stream is a temporary, so the file is flushed and closed when the statement ends.
    // runSystem can therefore open the list by the same name straight afterwards.
    void writeList(const std::string& name, const fuzz::Bytes& bytes) {
        std::ofstream(pictureDir() + name, std::ios::binary) << bytes;
    }

    // Loads the list as a screen does and runs it for a few frames.
    void runSystem(const std::string& name) {
        std::unique_ptr<ParticleSystem> system = ParticleSystem::create(name);
        RenderQueue queue;
        for (int i = 0; i < 4; ++i) system->update(kFrame);
        system->draw(queue, Affine{}, 1.0f);
        engine().textures().removeAll();
    }
};

TEST_F(ParticleList, MutatedListsAreReadOrRefusedAndNeverMisread) {
    // The counters guard against a hollow pass: without them the test would succeed even if every
    // mutant, including the unmodified seeds, were refused before a number or a picture was looked
    // at.
    int read = 0, pictures = 0;
    fuzz::runMutations(seedCorpus(), 8000, 0x5eed0002, [&](const fuzz::Bytes& input) {
        ParticleConfig config;
        if (parseParticleConfig(input, config)) {
            ++read;
            expectUsable(config, input);
            if (!config.textureImageData.empty()) {
                int w = 0, h = 0;
                std::vector<uint8_t> rgba;
                // Failing to decode is fine here, since a mutant may well carry a broken picture.
                // Only the total is checked after the loop.
                if (decodePngMemory(config.textureImageData.data(), config.textureImageData.size(), w, h, rgba))
                    ++pictures;
            }
        }
    });
    EXPECT_GT(read, 0);
    EXPECT_GT(pictures, 0);
}

TEST_F(ParticleList, MutatedListsRunAsParticleSystems) {
    int number = 0;
    fuzz::runMutations(seedCorpus(), 800, 0x5eed0003, [&](const fuzz::Bytes& input) {
        // Each mutant gets a file name of its own, so nothing remembered under an earlier name can
        // stand in for the list just written.
        const std::string name = "fuzz" + std::to_string(++number) + ".plist";
        writeList(name, input);
        runSystem(name);
    });
}

// --- Hostile lists, each a named case -------------------------------------------------

std::string nested(const char* open, const char* close, size_t depth) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (size_t i = 0; i < depth; ++i) text += open;
    for (size_t i = 0; i < depth; ++i) text += close;
    return text + "</plist>";
}

// A binary list of `depth` arrays, each holding the next.
std::string binaryNested(uint32_t depth) {
    std::string objects, offsets;
    // Big-endian, the byte order of binary property lists: be(258, 4) gives 00 00 01 02.
    auto be = [](uint64_t v, int bytes) {
        std::string out;
        for (int i = bytes - 1; i >= 0; --i) out += char((v >> (8 * i)) & 0xff);
        return out;
    };
    for (uint32_t i = 0; i < depth; ++i) {
        // The offset must be taken before the object is appended. The 8 is the length of
        // "bplist00", which comes before the objects.
        offsets += be(8 + objects.size(), 4);
        // 0xa1 is an array of one element, followed by the 4-byte number of the next object; 0xa0
        // is the empty array that ends the chain. With depth 3 the objects start at 8, 13 and 18,
        // and the offset table at 19.
        objects += i + 1 < depth ? "\xa1" + be(i + 1, 4) : std::string("\xa0");
    }
    const uint64_t table = 8 + objects.size();
    // The 32-byte trailer: six zero bytes, the widths of offsets and references, the object count,
    // the top object (0) and the table's place. Widths of 4 are needed because 100000 arrays push
    // both offsets and object numbers past 16 bits.
    return "bplist00" + objects + offsets + std::string(6, '\0') + "\x04\x04" + be(depth, 8) + be(0, 8) + be(table, 8);
}

std::string base64(const std::string& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Comparing i + 2 with the size, not i with size - 2, keeps inputs shorter than two bytes from
    // wrapping around. The casts to uint8_t stop bytes above 0x7f from being sign-extended into
    // their neighbours.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v =
            (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) out += kAlphabet[(v >> (6 * k)) & 63];
    }
    // One or two bytes are left over. One byte gives two characters and "==", as "M" gives "TQ==";
    // two bytes give three characters and a single "=".
    if (i < bytes.size()) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string gzipped(const std::string& bytes) {
    z_stream s{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer in place of
    // its own.
    EXPECT_EQ(deflateInit2(&s, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound needs the initialised stream. A buffer of that size lets the single Z_FINISH
    // call below reach the end of the stream; total_out then trims the unused rest.
    std::string out(deflateBound(&s, uLong(bytes.size())), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    s.avail_in = uInt(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// The emitter settings around the picture are good on purpose, so that a failure can only come
// from the picture. The caller checks for the 5 particles given here.
std::string withEmbedded(const std::string& base64Text) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
           "<key>maxParticles</key><real>5</real><key>particleLifespan</key><real>1</real>"
           "<key>textureImageData</key><string>" +
           base64Text + "</string></dict></plist>";
}

// `value` is a whole element with its tags, so a caller can pass the number as a real or as a
// string.
std::string withNumber(const char* key, const char* value) {
    return std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>") + key + "</key>" + value +
           "</dict></plist>";
}

TEST_F(ParticleList, DeeplyNestedListsAreRefusedWithoutExhaustingTheStack) {
    struct Case {
        const char* what;
        std::string text;
    };
    // In the comment case every level opens one array and shows one closing tag inside a comment.
    // A depth count that took the commented tag for a real one would fall back to zero each time
    // and miss the 200000 levels.
    const Case cases[] = {
        {"a million nested arrays", nested("<array>", "</array>", 1000000)},
        {"a hundred thousand nested dictionaries", nested("<dict><key>k</key>", "</dict>", 100000)},
        {"nesting hidden behind closing tags in comments", nested("<array><!--</array>-->", "</array>", 200000)},
        {"a binary list of a hundred thousand nested arrays", binaryNested(100000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is compared as a whole below, so lines from the case before must go first.
        events().clear();
        ParticleConfig config;
        EXPECT_FALSE(parseParticleConfig(c.text, config));
        EXPECT_EQ(
            events().logLines(),
            std::vector<std::string>{"damaged particle list: nested too deep or too many arrays and dictionaries"});
    }
    // Shallow nesting still reaches the reader (and is then no dictionary).
    for (const std::string& shallow : {binaryNested(3), nested("<array>", "</array>", 8)}) {
        ParticleConfig config;
        EXPECT_FALSE(parseParticleConfig(shallow, config));
        // The log is not cleared in this loop, so only its newest line belongs to this list.
        EXPECT_EQ(events().logLines().back(), "damaged particle list: not a dictionary");
    }
}

TEST_F(ParticleList, HostileEmbeddedPicturesLeaveTheEmitterWithoutAPicture) {
    // 80 MiB of zeros in 80 KiB: more than any particle picture inflates to.
    const std::string bomb = gzipped(std::string(80u << 20, '\0'));
    std::string huge;
    {
        // Starts from a real 4 x 4 picture, so that apart from the claimed size the file is well
        // formed.
        std::vector<uint8_t> rgba(4 * 4 * 4, 255);
        ASSERT_TRUE(encodePng(4, 4, rgba, huge));
        // Claim 100000 x 100000 pixels, CRC fixed so the header is believed.
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 4; ++k) huge[size_t(16 + 4 * i + k)] = char((100000u >> (24 - 8 * k)) & 0xff);
        // The checksum covers the chunk type and the 13 header bytes, 17 in all from offset 12,
        // and is stored right behind them at 29. Width and height sit at 16 and 20.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17);
        for (int k = 0; k < 4; ++k) huge[size_t(29 + k)] = char((crc >> (24 - 8 * k)) & 0xff);
    }
    struct Case {
        const char* what;
        std::string list;
        bool pictureRead;  // the embedded bytes come out (and are then refused as a picture)
    };
    // Only the last case unpacks cleanly, so its bytes reach the config and it is left to the
    // picture decoder to refuse them. The others fail at base64 or at inflating and leave
    // textureImageData empty.
    const Case cases[] = {
        {"a gzip bomb", withEmbedded(base64(bomb)), false},
        {"gzip cut short", withEmbedded(base64(gzipped("a picture").substr(0, 12))), false},
        {"text that is not base64", withEmbedded("not*base64!"), false},
        {"base64 of random bytes", withEmbedded(base64("\x01\x02\x03\x04\x05\x06\x07\x08\x09")), false},
        {"a PNG claiming 100000 x 100000 pixels", withEmbedded(base64(gzipped(huge))), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events().clear();
        ParticleConfig config;
        ASSERT_TRUE(parseParticleConfig(c.list, config));  // the emitter itself is good
        EXPECT_EQ(config.maxParticles, 5);
        EXPECT_EQ(!config.textureImageData.empty(), c.pictureRead);
        writeList("hostile.plist", c.list);
        std::unique_ptr<ParticleSystem> system = ParticleSystem::create("hostile.plist");
        EXPECT_TRUE(system->isLoaded());
        // The log was cleared before parsing, so the line may come from either reading of the list
        // or from loading the picture.
        EXPECT_FALSE(events().logLines().empty());
        engine().textures().removeAll();
    }
}

// A binary list whose dictionary holds textureImageData as a data object
// that claims `claimed` bytes but carries only a few.
std::string binaryClaimingData(uint32_t claimed) {
    std::string objects;
    std::string offsets;
    // One byte per offset is enough because the whole list stays under 256 bytes: the objects
    // start at 8, 11 and 30, and the table at 40.
    offsets += char(8 + objects.size());
    objects += "\xd1\x01\x02";  // { ref 1: ref 2 }
    offsets += char(8 + objects.size());
    // 0x5f is an ASCII string whose length follows as an integer object: 0x10 announces one byte,
    // and the second 0x10 is 16, the length of the key.
    objects += "\x5f\x10\x10textureImageData";
    offsets += char(8 + objects.size());
    // 0x4f is data with its length following, and 0x12 announces a 4-byte integer, the claimed
    // length. Four bytes of content follow, so only a claim of 4 is true.
    objects += "\x4f\x12";
    for (int i = 3; i >= 0; --i) objects += char((claimed >> (8 * i)) & 0xff);
    objects += "\x89PNG";
    const size_t table = 8 + objects.size();
    std::string trailer(6, '\0');
    trailer += "\x01\x01";
    trailer += std::string(7, '\0') + "\x03" + std::string(8, '\0') + std::string(7, '\0') + char(table);
    return "bplist00" + objects + offsets + trailer;
}

TEST_F(ParticleList, ABinaryListClaimingHugeDataIsRefused) {
    // The large values sit around the edge of a signed 32-bit length, where a careless conversion
    // turns negative. 100 is modest but still runs past the end of the 75-byte list. Refusing the
    // list and reading it without the picture both pass.
    for (uint32_t claimed : {0x7fffffffu, 0x80000000u, 0xffffffffu, 100u}) {
        SCOPED_TRACE(claimed);
        ParticleConfig config;
        if (parseParticleConfig(binaryClaimingData(claimed), config)) {
            EXPECT_TRUE(config.textureImageData.empty());
        }
    }
    // The same list carrying what it claims is read.
    ParticleConfig config;
    EXPECT_TRUE(parseParticleConfig(binaryClaimingData(4), config));
}

TEST_F(ParticleList, NumbersPastAFloatsRangeKeepTheirDefaults) {
    const ParticleConfig defaults;
    // 1e300 fits a double but not a float, and 1e400 fits neither, so a check made only before or
    // only after narrowing would miss one of them.
    for (const char* value : {"<real>1e300</real>", "<real>-1e39</real>", "<string>1e400</string>", "<real>nan</real>",
                              "<string>-inf</string>"}) {
        SCOPED_TRACE(value);
        ParticleConfig config;
        ASSERT_TRUE(parseParticleConfig(withNumber("speed", value), config));
        EXPECT_EQ(config.speed, defaults.speed);
    }
    ParticleConfig config;
    ASSERT_TRUE(parseParticleConfig(withNumber("speed", "<real>3e38</real>"), config));
    // Also shows that "speed" really reaches config.speed; otherwise the loop above would pass
    // with a key that is simply ignored.
    EXPECT_EQ(config.speed, 3e38f);  // large but a float: kept
}

}  // namespace
