// Code page 932 and UTF-8 for the command line.
#include <gtest/gtest.h>

#include <string>

#include "cli/text_convert.h"

namespace {

std::string U8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

TEST(CliTextConvert, RoundTripsTheTextsOfTheLists) {
    const struct {
        std::string cp932;  // narrow literals are code page 932
        std::string utf8;
    } cases[] = {
        {"", ""},
        {"馬名,齢,SP", U8(u8"馬名,齢,SP")},
        {"－", U8(u8"－")},      // the text of an empty field
        {"～", U8(u8"～")},      // 0x8160, the code page 932 form of the wave dash
        {"\\", "\\"},            // the yen sign's byte stays a backslash
        {"ｱｲﾈｽ", U8(u8"ｱｲﾈｽ")},  // one-byte kana
        {"海外馬カナ\r\n", U8(u8"海外馬カナ\r\n")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
        std::string back;
        EXPECT_TRUE(Utf8ToCp932(c.utf8, back)) << c.utf8;
        EXPECT_EQ(back, c.cp932) << c.utf8;
    }
}

TEST(CliTextConvert, BadBytesBecomeReplacementsAndUnknownCharactersFail) {
    const std::string replacement = U8(u8"\uFFFD");
    EXPECT_EQ(Cp932ToUtf8("A\x80"
                          "B"),
              "A" + replacement + "B");
    EXPECT_EQ(Cp932ToUtf8(std::string("馬") + "\x81"), U8(u8"馬") + replacement);  // cut in two
    EXPECT_EQ(Cp932ToUtf8(std::string("\xA0") + "馬"), replacement + U8(u8"馬"));
    // Single bytes that code page 932 leaves unassigned, the same on every system.
    EXPECT_EQ(Cp932ToUtf8("\xFD\xFE\xFF"), replacement + replacement + replacement);

    for (const std::string& utf8 :
         {std::string("\xFF"), std::string("\xE9\xA6"), U8(u8"é"), U8(u8"😀")}) {
        std::string out = "stale";
        EXPECT_FALSE(Utf8ToCp932(utf8, out)) << utf8;
        EXPECT_EQ(out, "");
    }
}

}  // namespace
