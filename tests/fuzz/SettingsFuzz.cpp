// The settings file: one "type key value" line per entry. A damaged file is
// logged and read as empty; whatever is read is written back so that it reads
// the same again.

#include <gtest/gtest.h>

#include <fstream>

#include "EngineTestFixture.h"
#include "Mutator.h"
#include "storage/Settings.h"

using namespace engine;

namespace {

class SettingsFile : public EngineTest {
protected:
    std::string path() const { return tempDir() + "settings.txt"; }
    // Replaces the old content, and the temporary stream closes at the end of the statement, so a
    // FileSettings made next reads the complete file.
    void write(const fuzz::Bytes& bytes) { std::ofstream(path(), std::ios::binary | std::ios::trunc) << bytes; }
};

// Besides plain entries the seeds hold keys with spaces and escapes, numbers that are not finite
// or barely above zero, blank lines and an entry with an empty key.
std::vector<fuzz::Bytes> seedCorpus() {
    return {
        "bool Ad_Gravity_Bottom true\nfloat Scale_Ratio 1\nbool isAdColonyAdAvailable false\n",
        "float Scale_Ratio 0.9\n",
        "bool key with spaces false\nfloat back\\\\slash\\nnewline -0.25\n",
        "float nan nan\nfloat inf -inf\nfloat tiny 1e-45\n",
        "\n\nbool  true\n",
    };
}

TEST_F(SettingsFile, MutatedFilesReadBackTheSameAfterAFlush) {
    fuzz::runMutations(seedCorpus(), 800, 0x5eed0004, [&](const fuzz::Bytes& input) {
        write(input);
        FileSettings first(path());
        first.getBool("Ad_Gravity_Bottom");
        first.getFloat("Scale_Ratio");
        ASSERT_TRUE(first.flush());
        // The first flush settles the form of the file, so the second is compared with that and
        // not with the mutant. Comparing bytes also works for nan, which is unequal to itself as a
        // number.
        const fuzz::Bytes once = fuzz::readFile(path());
        FileSettings second(path());
        ASSERT_TRUE(second.flush());
        ASSERT_EQ(fuzz::readFile(path()), once) << fuzz::printable(input);
    });
}

TEST_F(SettingsFile, HostileFilesAreReadOrLoggedAsDamaged) {
    const std::string megabyteKey(1u << 20, 'k');
    struct Case {
        const char* what;
        fuzz::Bytes file;
        bool damaged;
    };
    // A line of spaces counts as damaged while empty lines are skipped. The key with a NUL needs
    // its length of 14 spelled out, as the literal would otherwise end at the NUL.
    const Case cases[] = {
        {"a line of a megabyte", "bool " + megabyteKey + " true\n", false},
        {"a megabyte of one word", std::string(1u << 20, 'x'), true},
        {"a megabyte of spaces", std::string(1u << 20, ' '), true},
        {"a megabyte of newlines", std::string(1u << 20, '\n'), false},
        {"NUL bytes in a key", fuzz::Bytes("bool a\0b true\n", 14), false},
        {"a float past the range", "float Scale_Ratio 1e309\n", true},
        {"a float with trailing text", "float Scale_Ratio 1x\n", true},
        {"an unknown escape", "bool a\\tb true\n", true},
        {"a key ending in a lone backslash", "bool a\\ true\n", true},
        {"an unknown type", "int Scale_Ratio 1\n", true},
        {"no value", "bool\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.file);
        // Cleared before the constructor runs, because that is where the file is read and damage
        // is logged.
        events().clear();
        FileSettings settings(path());
        const std::vector<std::string> lines = events().logLines();
        if (c.damaged) {
            // Stops here unless there is exactly one line, since lines[0] is read next.
            ASSERT_EQ(lines.size(), 1u);
            // rfind with position 0 tests for a prefix: it gives 0 only when the line starts with
            // the text.
            EXPECT_EQ(lines[0].rfind("settings: damaged file", 0), 0u) << lines[0];
            EXPECT_FALSE(settings.has("Scale_Ratio"));
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
    // The loop only showed that the long key loads quietly; this shows it is also found again
    // under its full length.
    write("bool " + megabyteKey + " true\n");
    EXPECT_TRUE(FileSettings(path()).getBool(megabyteKey));
}

}  // namespace
