// Texts cross into the JVM as UTF-16: real UTF-8 in (not the JVM's modified
// form), malformed bytes replaced rather than handed to the JVM.

#include <gtest/gtest.h>

#include "platform/jni/JniHelper.h"

using engine::jni::utf16ToUtf8;
using engine::jni::utf8ToUtf16;

namespace {

TEST(TextConversion, WellFormedTextRoundTrips) {
    const char* texts[] = {
        "", "Image_Save.png", "tr\xC3\xA4umt", "\xE2\x9C\xA8 sparkle", "crown \xF0\x9F\x91\x91", "\xF4\x8F\xBF\xBF"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(text)), text);
    }
    EXPECT_EQ(utf8ToUtf16("\xF0\x9F\x91\x91"), (std::u16string{0xD83D, 0xDC51}));
    EXPECT_EQ(utf8ToUtf16(std::string_view("a\0b", 3)), (std::u16string{u'a', 0, u'b'}));
}

TEST(TextConversion, MalformedBytesBecomeReplacementCharacters) {
    struct Case {
        std::string_view utf8;
        std::u16string utf16;
    } cases[] = {
        {"\x80", u"\uFFFD"},              // a stray continuation byte
        {"a\xC3", u"a\uFFFD"},            // cut short at the end
        {"\xC3(", u"\uFFFD("},            // cut short by the next character
        {"\xC0\xAF", u"\uFFFD\uFFFD"},    // an overlong '/'
        {"\xE0\x80\xAF", u"\uFFFD"},      // overlong in three bytes
        {"\xED\xA0\x80", u"\uFFFD"},      // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},  // past U+10FFFF
        {"\xFF"
         "ok",
         u"\uFFFDok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.utf8));
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
    }
}

TEST(TextConversion, UnpairedSurrogatesFromJavaBecomeReplacementCharacters) {
    EXPECT_EQ(utf16ToUtf8(std::u16string{0xD83D}), "\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(std::u16string{0xDC51, u'x'}), "\xEF\xBF\xBDx");
    EXPECT_EQ(utf16ToUtf8(std::u16string{0}), std::string(1, '\0'));
}

}  // namespace
