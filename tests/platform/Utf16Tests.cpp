#include <gtest/gtest.h>

#include <string>

#include "Utf16.h"

namespace {
struct TextCase {
    const char* utf8;
    std::u16string utf16;
};
}  // namespace

TEST(Utf16, ValidTextRoundTripsAtEveryLength) {
    const TextCase cases[] = {
        {"", u""},
        {"GetSafeArea", u"GetSafeArea"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},             // two bytes
        {"\xE2\x82\xAC 5", u"\u20AC 5"},                       // three bytes
        {"\xF0\x9F\x99\x82!", u"\U0001F642!"},                 // four bytes: a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},                   // the last code point
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.utf8;
    }
    const std::string withNul("a\0b", 3);  // Java strings may hold NUL; so may ours
    EXPECT_EQ(Utf16FromUtf8(withNul), std::u16string(u"a\0b", 3));
    EXPECT_EQ(Utf8FromUtf16(std::u16string(u"a\0b", 3)), withNul);
}

TEST(Utf16, BrokenUtf8BecomesReplacementsAndTheRestSurvives) {
    const TextCase cases[] = {
        {"a\xFF" "b", u"a\uFFFDb"},                   // a byte that starts nothing
        {"a\x80" "b", u"a\uFFFDb"},                   // a stray continuation
        {"a\xC3", u"a\uFFFD"},                        // cut short at the end
        {"\xE2\x82" "b", u"\uFFFD\uFFFDb"},           // cut short before a plain byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                // overlong "/"
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},      // a surrogate spelled in UTF-8
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
    };
    for (const TextCase& c : cases) EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
}

TEST(Utf16, LoneSurrogatesBecomeReplacements) {
    EXPECT_EQ(Utf8FromUtf16(u"a\xD83D" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(Utf8FromUtf16(u"\xDE42"), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8FromUtf16(u"\xD83D"), "\xEF\xBF\xBD");
}
