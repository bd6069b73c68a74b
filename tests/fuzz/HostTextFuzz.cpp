// The texts the host hands to native callbacks: the view scale as text and,
// through JNI, any Java string. Neither may misread, overflow or crash on
// text that is long, signed, padded, not a number or not valid UTF-8/UTF-16.

#include <gtest/gtest.h>

#include "EngineTestFixture.h"
#include "HostCallbacks.h"
#include "Mutator.h"
#include "SharedState.h"
#include "demoClass.h"
#include "storage/Settings.h"

#ifdef FUZZ_JNI_TEXT
#include "platform/jni/JniHelper.h"
#endif

using namespace engine;

namespace {

// The shared state is reset on both sides of a test, so a scale left behind by one cannot become
// the starting point of another.
class ViewScaleText : public EngineTest {
protected:
    ViewScaleText() {
        resetSharedState();
        scene = runScene(Scene::create());
    }
    ~ViewScaleText() override { resetSharedState(); }
    Scene* scene = nullptr;
};

TEST_F(ViewScaleText, MutatedTextsScaleTheViewWithinBoundsOrAreIgnored) {
    const std::vector<fuzz::Bytes> corpus = {"89", "0", "99", " +42", "-1", "100", "12abc", "", "   7\n"};
    // Nothing is reset between inputs: each starts from the scale the previous one left, which is
    // why `before` is read anew. c_str() also means that a mutant with a zero byte counts only up
    // to that byte.
    fuzz::runMutations(corpus, 3000, 0x5eed0005, [&](const fuzz::Bytes& input) {
        const int before = ScalePixels;
        demoClass::ScaleMyView_Global(input.c_str());
        step(2);
        // A failed ASSERT leaves only this lambda, so the loop goes on with the next input.
        ASSERT_TRUE(ScalePixels == before || (ScalePixels >= 1 && ScalePixels <= 100)) << fuzz::printable(input);
        const float ratio = settings().getFloat("Scale_Ratio", 1.0f);
        ASSERT_TRUE(ratio > 0 && ratio <= 1.0f) << fuzz::printable(input);
        ASSERT_TRUE(scene->scaleY() > 0 && scene->scaleY() <= 1.0f) << fuzz::printable(input);
    });
}

TEST_F(ViewScaleText, LongAndOverflowingTextsAreIgnored) {
    const std::string megabyteOfDigits(1u << 20, '9');
    // 65536 zeros and then 50: long, but small in value, so it must be accepted. The expected
    // scale is 51, one more than the number.
    const std::string leadingZeros = std::string(1u << 16, '0') + "50";
    struct Case {
        const char* what;
        std::string text;
        int scalePixels;  // after the call; 0: unchanged
    };
    const Case cases[] = {
        {"a megabyte of digits", megabyteOfDigits, 0},
        {"past the range of long long", "99999999999999999999999", 0},
        {"negative past the range", "-99999999999999999999999", 0},
        {"sixty-five thousand leading zeros", leadingZeros, 51},
        {"only a sign", "-", 0},
        {"a megabyte of blanks", std::string(1u << 20, ' '), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps the 51 set by the leading zeros out of the cases after it.
        resetSharedState();
        const int before = ScalePixels;
        events().clear();
        demoClass::ScaleMyView_Global(c.text.c_str());
        EXPECT_EQ(ScalePixels, c.scalePixels ? c.scalePixels : before);
        // The bound shows that a megabyte of input is not echoed whole into the log.
        for (const std::string& line : events().logLines()) EXPECT_LT(line.size(), 200u) << "log lines stay short";
    }
    // The bridge passes nullptr on when the Java string yields no UTF-8 text. Nothing is expected
    // afterwards except that the call and the steps finish.
    HostCallbacks::ScaleMyView(nullptr);  // a null Java string
    step(31);
}

#ifdef FUZZ_JNI_TEXT
bool isValidUtf8(const std::string& s) {
    // Re-encoding valid UTF-8 gives back the same bytes.
    return jni::utf16ToUtf8(jni::utf8ToUtf16(s)) == s;
}

TEST(JavaStringText, MutatedTextsConvertToValidTextBothWays) {
    const std::vector<fuzz::Bytes> corpus = {
        "Image_Save.png", "h\xc3\xa9llo", "\xe2\x82\xac 5", "\xf0\x9f\x98\x80", "\xed\xa0\x80", "\xc0\x80", ""};
    fuzz::runMutations(corpus, 5000, 0x5eed0006, [&](const fuzz::Bytes& input) {
        const std::u16string utf16 = jni::utf8ToUtf16(input);
        ASSERT_LE(utf16.size(), input.size()) << fuzz::printable(input);
        const std::string back = jni::utf16ToUtf8(utf16);
        ASSERT_TRUE(isValidUtf8(back)) << fuzz::printable(input);
        // The same bytes taken as UTF-16 units (unpaired surrogates and all).
        std::u16string units;
        for (size_t i = 0; i + 1 < input.size(); i += 2)
            units += char16_t(uint8_t(input[i]) | (uint16_t(uint8_t(input[i + 1])) << 8));
        ASSERT_TRUE(isValidUtf8(jni::utf16ToUtf8(units))) << fuzz::printable(input);
    });
}
#endif

}  // namespace
