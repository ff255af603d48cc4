// Female-line names compared as Japanese text: the system collation on Windows, a portable
// stand-in with the same order elsewhere; names that collate equal are told apart by their bytes.
#include "presentation/female_line_order.h"

#include <cstddef>
#include <cstring>

#include "base/text.h"
#include "horses/horse_row.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The size of the row's female-line field: no text is read beyond it.
constexpr std::size_t kFieldSize = sizeof(HorseRow::femaleLineName);

// Texts that collate equal are still told apart by their bytes, so distinct names never tie.
int CompareBytes(const char* a, std::size_t lengthA, const char* b, std::size_t lengthB) {
    const std::size_t common = lengthA < lengthB ? lengthA : lengthB;
    const int d = std::memcmp(a, b, common);
    if (d != 0) return d < 0 ? -1 : 1;
    return lengthA < lengthB ? -1 : lengthA > lengthB ? 1 : 0;
}

#ifdef _WIN32

// The Japanese collation of Windows itself, independent of the user's locale: the code page 932
// text is converted explicitly and compared under "ja-JP", case-sensitively (no flags).
int CompareJapanese(const char* a, std::size_t lengthA, const char* b, std::size_t lengthB) {
    wchar_t wideA[kFieldSize];
    wchar_t wideB[kFieldSize];
    const int countA =
        ToUtf16Into(NarrowEncoding::Cp932, {a, lengthA}, InvalidBytes::Replace, wideA, kFieldSize);
    const int countB =
        ToUtf16Into(NarrowEncoding::Cp932, {b, lengthB}, InvalidBytes::Replace, wideB, kFieldSize);
    if ((countA == 0 && lengthA != 0) || (countB == 0 && lengthB != 0)) {
        return CompareBytes(a, lengthA, b, lengthB);
    }
    const int result =
        CompareStringEx(L"ja-JP", 0, wideA, countA, wideB, countB, nullptr, nullptr, 0);
    if (result == 0 || result == CSTR_EQUAL) return CompareBytes(a, lengthA, b, lengthB);
    return result - CSTR_EQUAL;
}

#else

// A portable stand-in for the Japanese collation, for the texts female lines are named in: kana,
// Latin letters, digits and kanji. Each character gets three weights that are compared level by
// level over the whole text, as the system collation does:
//  1. the letter: symbols, then digits, Latin letters (case folded), kana in gojuon order
//     (small and voiced kana folded to their base, the long-vowel mark standing for the vowel
//     before it), kanji in code page order (JIS order), then a long-vowel mark after no kana;
//  2. the kana marks: plain, voiced, semi-voiced, then the long-vowel mark;
//  3. the form: small before normal kana, katakana before hiragana, lower case before upper
//     case, ASCII before full-width.
struct Weights {
    unsigned primary;
    unsigned char secondary;
    unsigned char tertiary;
};

enum Group : unsigned { Symbols = 1, Digits, Latin, Kana, Kanji, LoneLongMark };

constexpr unsigned Primary(Group group, unsigned value) {
    return group << 16 | value;
}

// One entry per katakana from 0x8340 (ァ) to 0x8396 (ヶ), skipping the unused 0x837F; the
// hiragana from 0x829F (ぁ) to 0x82F1 (ん) follow the same sequence. The syllable numbers run
// ア=0, イ, ウ, エ, オ, カ=5, ... ワ=43, ヰ, ヱ, ヲ, ン=47.
struct KanaWeights {
    unsigned char syllable;
    unsigned char mark;   // 0 plain, 1 voiced, 2 semi-voiced
    unsigned char small;  // 1 small kana
};
constexpr KanaWeights kKana[86] = {
    {0, 0, 1},  {0, 0, 0},  {1, 0, 1},  {1, 0, 0},  {2, 0, 1},  {2, 0, 0},  {3, 0, 1},  {3, 0, 0},
    {4, 0, 1},  {4, 0, 0},  {5, 0, 0},  {5, 1, 0},  {6, 0, 0},  {6, 1, 0},  {7, 0, 0},  {7, 1, 0},
    {8, 0, 0},  {8, 1, 0},  {9, 0, 0},  {9, 1, 0},  {10, 0, 0}, {10, 1, 0}, {11, 0, 0}, {11, 1, 0},
    {12, 0, 0}, {12, 1, 0}, {13, 0, 0}, {13, 1, 0}, {14, 0, 0}, {14, 1, 0}, {15, 0, 0}, {15, 1, 0},
    {16, 0, 0}, {16, 1, 0}, {17, 0, 1}, {17, 0, 0}, {17, 1, 0}, {18, 0, 0}, {18, 1, 0}, {19, 0, 0},
    {19, 1, 0}, {20, 0, 0}, {21, 0, 0}, {22, 0, 0}, {23, 0, 0}, {24, 0, 0}, {25, 0, 0}, {25, 1, 0},
    {25, 2, 0}, {26, 0, 0}, {26, 1, 0}, {26, 2, 0}, {27, 0, 0}, {27, 1, 0}, {27, 2, 0}, {28, 0, 0},
    {28, 1, 0}, {28, 2, 0}, {29, 0, 0}, {29, 1, 0}, {29, 2, 0}, {30, 0, 0}, {31, 0, 0}, {32, 0, 0},
    {33, 0, 0}, {34, 0, 0}, {35, 0, 1}, {35, 0, 0}, {36, 0, 1}, {36, 0, 0}, {37, 0, 1}, {37, 0, 0},
    {38, 0, 0}, {39, 0, 0}, {40, 0, 0}, {41, 0, 0}, {42, 0, 0}, {43, 0, 1}, {43, 0, 0}, {44, 0, 0},
    {45, 0, 0}, {46, 0, 0}, {47, 0, 0}, {2, 1, 0},  {5, 0, 1},  {8, 0, 1},
};
constexpr unsigned char kLongMarkWeight = 3;
constexpr unsigned kNoSyllable = 0xFFFF;

// The vowel (as a syllable number) that a long-vowel mark after `syllable` stands for.
unsigned VowelOf(unsigned syllable) {
    if (syllable < 35) return syllable % 5;
    static constexpr unsigned char kRest[] = {0, 2, 4, 0, 1, 2, 3, 4, 0, 1, 3, 4, 47};
    return kRest[syllable - 35];  // ヤ行, ラ行, ワ ヰ ヱ ヲ, ン
}

// Splits the text into characters and weighs each; returns the number of characters.
std::size_t Weigh(const char* text, std::size_t length, Weights* out) {
    std::size_t count = 0;
    unsigned lastSyllable = kNoSyllable;
    for (std::size_t i = 0; i < length;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        Weights w{Primary(Symbols, lead), 0, 0};
        unsigned syllable = kNoSyllable;
        if (!IsCp932LeadByte(lead) || i + 1 >= length) {
            ++i;
            if (lead >= '0' && lead <= '9') {
                w.primary = Primary(Digits, lead - '0');
            } else if (lead >= 'a' && lead <= 'z') {
                w.primary = Primary(Latin, lead - 'a');
            } else if (lead >= 'A' && lead <= 'Z') {
                w = {Primary(Latin, lead - 'A'), 0, 1};
            }
        } else {
            const unsigned code = lead << 8 | static_cast<unsigned char>(text[i + 1]);
            i += 2;
            int kana = -1;
            bool hiragana = false;
            if (code >= 0x8340 && code <= 0x8396 && code != 0x837F) {
                kana = static_cast<int>(code - 0x8340) - (code > 0x837F ? 1 : 0);
            } else if (code >= 0x829F && code <= 0x82F1) {
                kana = static_cast<int>(code - 0x829F);
                hiragana = true;
            }
            if (kana >= 0) {
                const KanaWeights& k = kKana[kana];
                syllable = k.syllable;
                w = {Primary(Kana, syllable), k.mark,
                     static_cast<unsigned char>((k.small ? 0 : 1) + (hiragana ? 2 : 0))};
            } else if (code == 0x815B) {  // ー
                if (lastSyllable != kNoSyllable) {
                    syllable = lastSyllable;
                    w = {Primary(Kana, VowelOf(lastSyllable)), kLongMarkWeight, 1};
                } else {
                    w = {Primary(LoneLongMark, 0), 0, 0};
                }
            } else if (code >= 0x824F && code <= 0x8258) {
                w = {Primary(Digits, code - 0x824F), 0, 2};
            } else if (code >= 0x8260 && code <= 0x8279) {
                w = {Primary(Latin, code - 0x8260), 0, 3};
            } else if (code >= 0x8281 && code <= 0x829A) {
                w = {Primary(Latin, code - 0x8281), 0, 2};
            } else if (code >= 0x889F) {
                w = {Primary(Kanji, code), 0, 0};
            } else {
                w = {Primary(Symbols, code), 0, 0};
            }
        }
        lastSyllable = syllable;
        out[count++] = w;
    }
    return count;
}

template <typename Field>
int CompareLevel(const Weights* a, std::size_t countA, const Weights* b, std::size_t countB,
                 Field field) {
    const std::size_t common = countA < countB ? countA : countB;
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned wa = field(a[i]);
        const unsigned wb = field(b[i]);
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    return countA < countB ? -1 : countA > countB ? 1 : 0;
}

int CompareJapanese(const char* a, std::size_t lengthA, const char* b, std::size_t lengthB) {
    Weights weightsA[kFieldSize];
    Weights weightsB[kFieldSize];
    const std::size_t countA = Weigh(a, lengthA, weightsA);
    const std::size_t countB = Weigh(b, lengthB, weightsB);
    int d = CompareLevel(weightsA, countA, weightsB, countB,
                         [](const Weights& w) { return w.primary; });
    if (d == 0) {
        d = CompareLevel(weightsA, countA, weightsB, countB,
                         [](const Weights& w) -> unsigned { return w.secondary; });
    }
    if (d == 0) {
        d = CompareLevel(weightsA, countA, weightsB, countB,
                         [](const Weights& w) -> unsigned { return w.tertiary; });
    }
    return d != 0 ? d : CompareBytes(a, lengthA, b, lengthB);
}

#endif

}  // namespace

int CompareFemaleLineNames(const char* a, const char* b) {
    const std::size_t lengthA = BoundedLength(a, kFieldSize);
    const std::size_t lengthB = BoundedLength(b, kFieldSize);
    return CompareJapanese(a, lengthA, b, lengthB);
}
