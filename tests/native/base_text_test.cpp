// Code page 932 texts: which bytes start two-byte characters, which texts are printable, cuts
// that never split one, and the conversions to UTF-8 and back. The fixtures are bytes, so they
// do not lean on the code under test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/text.h"

namespace {

std::string U8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

TEST(Cp932Text, LeadBytesAreTheTwoRangesOfTwoByteCharacters) {
    const struct {
        unsigned char value;
        bool lead;
    } cases[] = {
        {0x00, false}, {0x41, false}, {0x7F, false}, {0x80, false}, {0x81, true},
        {0x9F, true},  {0xA0, false}, {0xB1, false}, {0xDF, false}, {0xE0, true},
        {0xFC, true},  {0xFD, false}, {0xFF, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsCp932LeadByte(c.value), c.lead) << int{c.value};
}

TEST(Cp932Text, PrintableTextsAreWholeCharactersWithoutControls) {
    const struct {
        std::string bytes;
        bool printable;
    } cases[] = {
        {"", true},
        {"Star 1", true},
        {"\x83\x89\x83\x67", true},  // ラト
        {"\xB1\xDD", true},          // half-width katakana
        {"\x90\xAF\x8A\xF8", true},  // 星旗
        {"\x83", false},             // a lead byte without its trail
        {"\x83\x7F", false},         // a trail byte no character has
        {"\x83\x20", false},
        {"A\x05", false},  // a control byte
        {"\x7F", false},
        {"\xA0", false},
        {"\xFD\x40", false},  // no character starts with 0xFD
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsPrintableCp932(c.bytes), c.printable) << ::testing::PrintToString(c.bytes);
    }
}

TEST(Cp932Text, CutsKeepWholeCharactersWithinTheLimit) {
    // "アイ" is 0x83 0x41 0x83 0x43; 0xB1 is a one-byte kana.
    const std::string kana = "\x83\x41\x83\x43";
    const struct {
        std::string text;
        long long limit;
        std::size_t fits;
    } cases[] = {
        {kana, 4, 4},           {kana, 3, 2},  // the second character would end past the limit
        {kana, 1, 0},           {kana, 0, 0},     {kana, -5, 0}, {"a" + kana, 4, 3},
        {"ab\xB1", 2, 2},       {"ab\x83", 3, 3},  // a lead byte at the very end counts on its own
        {"\x83\x41\x83", 2, 2}, {"", 10, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitWholeCharacters(c.text, c.limit), c.fits) << c.text << " in " << c.limit;
    }
}

TEST(Cp932Text, CopiesAreCutTerminatedAndStayInsideTheirBuffers) {
    const struct {
        long long capacity;
        const char* expected;
    } cases[] = {
        {6, "a\x83\x41\x83\x43"}, {5, "a\x83\x41"}, {3, "a"}, {2, "a"}, {1, ""},
    };
    for (const auto& c : cases) {
        char buffer[8];
        std::memset(buffer, 'Z', sizeof buffer);
        CopyWholeCharacters(buffer, c.capacity, "a\x83\x41\x83\x43");
        EXPECT_STREQ(buffer, c.expected) << c.capacity;
        for (long long i = c.capacity; i < 8; ++i) EXPECT_EQ(buffer[i], 'Z') << "written past";
    }
    // No room at all: nothing is touched.
    for (long long capacity : {0LL, -1LL}) {
        char untouched = 'Z';
        CopyWholeCharacters(&untouched, capacity, "a");
        EXPECT_EQ(untouched, 'Z');
    }
    CopyWholeCharacters(nullptr, 4, "a");
}

TEST(Cp932Text, FieldsWithoutATerminatorEndAtTheirSize) {
    const char field[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(BoundedLength(field, sizeof field), 4u);
    EXPECT_EQ(BoundedLength("ab\0cd", 5), 2u);
    EXPECT_EQ(BoundedLength("", 5), 0u);
}

TEST(Cp932Text, RoundTripsTheTextsOfTheListsThroughUtf8) {
    const struct {
        std::string cp932;  // narrow literals are code page 932
        std::string utf8;
    } cases[] = {
        {"", ""},
        {"馬名,齢,SP", U8(u8"馬名,齢,SP")},
        {"\x94\x6E", U8(u8"馬")},  // the bytes themselves, apart from the literals' encoding
        {"－", U8(u8"－")},        // the text of an empty field
        {"～", U8(u8"～")},        // 0x8160, the code page 932 form of the wave dash
        {"\\", "\\"},              // the yen sign's byte stays a backslash
        {"ｱｲﾈｽ", U8(u8"ｱｲﾈｽ")},    // one-byte kana
        {"海外馬カナ\r\n", U8(u8"海外馬カナ\r\n")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
        std::string back;
        EXPECT_TRUE(Utf8ToCp932(c.utf8, back)) << c.utf8;
        EXPECT_EQ(back, c.cp932) << c.utf8;
    }
}

TEST(Cp932Text, BadBytesBecomeReplacementsAndUnknownCharactersFail) {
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
