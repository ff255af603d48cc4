// The crossings between the system's texts and UTF-16: Japanese survives the trip to UTF-16 and
// back, characters code page 932 lacks are reported, bad bytes are replaced or refused as asked,
// and bounded copies never overrun or split.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>

#include "base/text.h"

namespace {

TEST(TextUtf16, JapaneseRoundTripsThroughUtf16) {
    const struct {
        const char* cp932;
        const wchar_t* wide;
    } cases[] = {
        {"", L""},
        {"Zelkor", L"Zelkor"},
        {"幼駒 12頭 - Zelkor", L"\u5E7C\u99D2 12\u982D - Zelkor"},
        {"\x94\x6E", L"\u99AC"},                // the bytes of "馬" themselves
        {"ｱｲｳﾞ", L"\uFF71\uFF72\uFF73\uFF9E"},  // half-width kana, one byte each
        {"－", L"\uFF0D"},                      // the text of a field without a value
        {"～", L"\uFF5E"},
        {"①", L"\u2460"},   // NEC special characters
        {"髙", L"\u9AD9"},  // IBM extensions
        {"\x5C", L"\\"},
        {"ファイルへ出力", L"\u30D5\u30A1\u30A4\u30EB\u3078\u51FA\u529B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cp932);
        EXPECT_EQ(WideFromCp932(c.cp932), std::wstring(c.wide));
        bool lossless = false;
        EXPECT_EQ(Cp932FromWide(c.wide, &lossless), std::string(c.cp932));
        EXPECT_TRUE(lossless);

        wchar_t buffer[32];
        const int count = ToUtf16Into(NarrowEncoding::Cp932, c.cp932, InvalidBytes::Refuse, buffer,
                                      static_cast<int>(std::size(buffer)));
        EXPECT_EQ(std::wstring(buffer, static_cast<std::size_t>(count)), std::wstring(c.wide));
    }
}

TEST(TextUtf16, Utf8RoundTripsThroughUtf16) {
    const std::string utf8 = "\xE9\xA6\xAC A \xF0\x9F\x90\x8E";  // 馬 A and a horse face
    const std::wstring wide = L"\u99AC A \U0001F40E";
    EXPECT_EQ(WideFromUtf8(utf8), wide);
    EXPECT_EQ(Utf8FromWide(wide), utf8);
    EXPECT_EQ(WideFromUtf8(""), L"");
    EXPECT_EQ(Utf8FromWide(L""), "");
}

TEST(TextUtf16, CharactersCodePage932LacksAreReportedNotGuessed) {
    // No look-alikes: "é" must not quietly become "e" (it could name another file).
    const wchar_t* lossy[] = {L"caf\u00E9.csv", L"\U0001F40E", L"\u00C5ngstr\u00F6m"};
    for (const wchar_t* text : lossy) {
        bool lossless = true;
        const std::string narrow = Cp932FromWide(text, &lossless);
        EXPECT_FALSE(lossless);
        EXPECT_NE(narrow.find('?'), std::string::npos);
        EXPECT_EQ(narrow.find('e'), std::string::npos);
    }
}

TEST(TextUtf16, BadBytesAreReplacedOrRefusedAsAsked) {
    const struct {
        NarrowEncoding from;
        std::string text;
        std::wstring good;  // what comes through before the bad byte
    } cases[] = {
        {NarrowEncoding::Cp932, "AB\x81", L"AB"},  // a lone lead byte at the end
        {NarrowEncoding::Utf8, "AB\xFF", L"AB"},
        {NarrowEncoding::Utf8, "AB\xE9\xA6", L"AB"},  // a character cut in two
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::wstring wide = L"stale";
        EXPECT_TRUE(ToUtf16(c.from, c.text, InvalidBytes::Replace, wide));
        ASSERT_GT(wide.size(), c.good.size());
        EXPECT_EQ(wide.substr(0, c.good.size()), c.good);

        wide = L"stale";
        EXPECT_FALSE(ToUtf16(c.from, c.text, InvalidBytes::Refuse, wide));
        EXPECT_EQ(wide, L"");
        wchar_t buffer[8];
        EXPECT_EQ(ToUtf16Into(c.from, c.text, InvalidBytes::Refuse, buffer, 8), 0);
    }
    EXPECT_FALSE(WideFromCp932("\xA0X").empty());
    EXPECT_EQ(WideFromUtf8("A\xFF"), L"A\uFFFD");
}

TEST(TextUtf16, BoundedCopiesStayInsideTheirBuffers) {
    // Never half a two-byte character: "幼駒" needs 4 bytes and a zero.
    const struct {
        const wchar_t* text;
        long long capacity;
        const char* expected;
    } narrowCuts[] = {
        {L"\u5E7C\u99D2", 5, "幼駒"}, {L"\u5E7C\u99D2", 4, "幼"}, {L"\u5E7C\u99D2", 3, "幼"},
        {L"\u5E7C\u99D2", 2, ""},     {L"A\u5E7C", 3, "A"},       {L"A\u5E7C", 1, ""},
        {L"\uFF71\uFF72", 2, "ｱ"},
    };
    for (const auto& c : narrowCuts) {
        for (LookAlikes lookAlikes : {LookAlikes::Refuse, LookAlikes::Allow}) {
            char buffer[8];
            std::memset(buffer, 'Z', sizeof buffer);
            CopyWideToCp932(c.text, buffer, c.capacity, lookAlikes);
            EXPECT_STREQ(buffer, c.expected) << c.capacity;
            for (long long i = c.capacity; i < 8; ++i) EXPECT_EQ(buffer[i], 'Z') << "written past";
        }
    }

    wchar_t wide[6];
    std::wmemset(wide, L'Z', 6);
    CopyCp932ToWide("幼駒ABC", wide, 4);
    EXPECT_EQ(std::wstring(wide), L"\u5E7C\u99D2A");
    EXPECT_EQ(wide[4], L'Z');

    // A text that does not fit whole counts as failed.
    std::wmemset(wide, L'Z', 6);
    EXPECT_EQ(ToUtf16Into(NarrowEncoding::Cp932, "ABCDEFG", InvalidBytes::Replace, wide, 6), 0);
    std::wmemset(wide, L'Z', 6);
    EXPECT_EQ(ToUtf16Into(NarrowEncoding::Cp932, "ABC", InvalidBytes::Replace, wide, 3), 3);
    EXPECT_EQ(wide[3], L'Z');

    // No room at all: nothing is touched. Null texts copy as empty.
    char untouched = 'Z';
    CopyWideToCp932(L"A", &untouched, 0);
    EXPECT_EQ(untouched, 'Z');
    CopyCp932ToWide(nullptr, wide, 6);
    EXPECT_EQ(wide[0], L'\0');
    CopyWideToCp932(nullptr, &untouched, 1);
    EXPECT_EQ(untouched, '\0');
}

}  // namespace
