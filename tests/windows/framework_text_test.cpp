// The code page 932 boundary of the window layer: Japanese survives the trip to UTF-16 and back,
// characters code page 932 lacks are reported, and bounded copies never overrun or split.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/text.h"

namespace {

struct RoundTrip {
    const char* cp932;
    const wchar_t* wide;
};

TEST(FrameworkText, JapaneseRoundTripsThroughUtf16) {
    const RoundTrip cases[] = {
        {"", L""},
        {"Zelkor", L"Zelkor"},
        {"幼駒 12頭 - Zelkor", L"\u5E7C\u99D2 12\u982D - Zelkor"},
        {"ｱｲｳﾞ", L"\uFF71\uFF72\uFF73\uFF9E"},  // half-width kana, one byte each
        {"－", L"\uFF0D"},                      // the text of a field without a value
        {"～", L"\uFF5E"},
        {"①", L"\u2460"},   // NEC special characters
        {"髙", L"\u9AD9"},  // IBM extensions
        {"\x5C", L"\\"},
        {"ファイルへ出力", L"\u30D5\u30A1\u30A4\u30EB\u3078\u51FA\u529B"},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.cp932);
        EXPECT_EQ(WideFromCp932(c.cp932), std::wstring(c.wide));
        bool lossless = false;
        EXPECT_EQ(Cp932FromWide(c.wide, &lossless), std::string(c.cp932));
        EXPECT_TRUE(lossless);
    }
}

TEST(FrameworkText, CharactersCodePage932LacksAreReportedNotGuessed) {
    // No best-fit look-alikes: "é" must not quietly become "e" (it could name another file).
    const wchar_t* lossy[] = {L"caf\u00E9.csv", L"\U0001F40E", L"\u00C5ngstr\u00F6m"};
    for (const wchar_t* text : lossy) {
        bool lossless = true;
        const std::string narrow = Cp932FromWide(text, &lossless);
        EXPECT_FALSE(lossless);
        EXPECT_NE(narrow.find('?'), std::string::npos);
    }
}

TEST(FrameworkText, BrokenCodePage932DoesNotFailTheWholeText) {
    // A lone lead byte at the end and an undefined byte: the rest still comes through.
    const std::wstring wide = WideFromCp932("AB\x81");
    ASSERT_GE(wide.size(), 2u);
    EXPECT_EQ(wide.substr(0, 2), L"AB");
    EXPECT_FALSE(WideFromCp932("\xA0X").empty());
}

TEST(FrameworkText, BoundedCopiesStayInsideTheirBuffers) {
    struct Cut {
        const wchar_t* text;
        int capacity;
        const char* expected;
    };
    // Never half a two-byte character: "幼駒" needs 4 bytes and a zero.
    const Cut narrowCuts[] = {
        {L"\u5E7C\u99D2", 5, "幼駒"}, {L"\u5E7C\u99D2", 4, "幼"}, {L"\u5E7C\u99D2", 3, "幼"},
        {L"\u5E7C\u99D2", 2, ""},     {L"A\u5E7C", 3, "A"},       {L"A\u5E7C", 1, ""},
        {L"\uFF71\uFF72", 2, "ｱ"},
    };
    for (const Cut& c : narrowCuts) {
        char buffer[8];
        std::memset(buffer, 'Z', sizeof buffer);
        CopyWideToCp932(c.text, buffer, c.capacity);
        EXPECT_STREQ(buffer, c.expected) << c.capacity;
        for (int i = c.capacity; i < 8; ++i) EXPECT_EQ(buffer[i], 'Z') << "written past the end";
    }

    wchar_t wide[6];
    std::wmemset(wide, L'Z', 6);
    CopyCp932ToWide("幼駒ABC", wide, 4);
    EXPECT_EQ(std::wstring(wide), L"\u5E7C\u99D2A");
    EXPECT_EQ(wide[4], L'Z');

    // No room at all: nothing is touched. Null texts copy as empty.
    char untouched = 'Z';
    CopyWideToCp932(L"A", &untouched, 0);
    EXPECT_EQ(untouched, 'Z');
    CopyCp932ToWide(nullptr, wide, 6);
    EXPECT_EQ(wide[0], L'\0');
}

}  // namespace
