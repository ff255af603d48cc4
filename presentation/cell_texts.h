// The text rules that the column catalogue names: the text a rule writes into, the word lists of
// the fields shown as words, the rules shared by many columns and the columns' own rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "horses/horse_row.h"
#include "presentation/cell_format.h"
#include "presentation/column_catalogue.h"

// Large enough for every cell text: two decoded 16-byte names with brackets, a 52-byte line
// name with its suffix, a decoded 32-byte name.
constexpr std::size_t kCellTextSize = 128;

// The letter of a grade: C, B, A, S for 0 to 3, and "-" for any other value.
constexpr char GradeLetter(std::uint8_t value) {
    constexpr char kGradeLetters[] = "CBAS";
    return value < 4 ? kGradeLetters[value] : '-';
}

// A cell's text while a rule builds it; a piece that would reach past kCellTextSize - 1 bytes is
// cut there (the caller's cut to its buffer comes later and keeps whole characters).
struct CellText {
    char text[kCellTextSize] = {};
    std::size_t length = 0;

    void Append(const char* piece, std::size_t pieceLength) {
        if (pieceLength > kCellTextSize - 1 - length) pieceLength = kCellTextSize - 1 - length;
        std::memcpy(text + length, piece, pieceLength);
        length += pieceLength;
        text[length] = '\0';
    }
    void Append(const char* piece) { Append(piece, std::strlen(piece)); }
    void Number(long long value) {
        char digits[24];
        std::snprintf(digits, sizeof digits, "%lld", value);
        Append(digits);
    }
    void Address(std::uint32_t value) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "0x%X", static_cast<unsigned>(value));
        Append(digits);
    }
    void Grade(std::uint8_t value) {
        const char letter[2] = {GradeLetter(value), '\0'};
        Append(letter, 1);
    }
    // Appends a name field in the game's name code, decoded into at most `room` bytes with its
    // terminator (never more than kCellTextSize).
    void GameName(const char* field, std::size_t fieldSize,
                  std::int32_t room = static_cast<std::int32_t>(kCellTextSize));
};

// ---- Words ----------------------------------------------------------------------------------

constexpr const char kNoValue[] = "－";  // full-width hyphen-minus: the field has no value
constexpr const char kMark[] = "×";

// The words of a field's values 0, 1, ...; every value past the list gets `otherwise`.
template <std::size_t N>
struct WordList {
    const char* words[N];
    const char* otherwise;

    constexpr const char* Of(unsigned value) const { return value < N ? words[value] : otherwise; }
};
template <std::size_t N>
WordList(const char* const (&)[N], const char*) -> WordList<N>;

inline constexpr WordList kSexWords{{"牡", "牝"}, "セ"};
inline constexpr WordList kTemperamentWords{{"激２", "激", "荒", "普"}, "大"};
inline constexpr WordList kTrackAptitudeWords{{"芝", "ダ", "万○"}, "万"};
inline constexpr WordList kGrowthTypeWords{
    {"早熟", "早め", "遅め", "晩成", "超晩成", "早熟鍋", "早め鍋", "覚醒"}, ""};
inline constexpr WordList kCoatColorWords{
    {"鹿", "黒鹿", "栗", "栃栗", "青鹿", "青", "芦黒", "芦灰", "芦白", "白", "尾栗"}, ""};
inline constexpr WordList kRunningStyleWords{
    {"大逃", "逃げ", "先行", "差し", "追込", "自先", "自差", "自在"}, ""};
inline constexpr WordList kGrowthPowerWords{{"無", "普", "有", "持"}, kNoValue};
inline constexpr WordList kConceptionWords{{"空胎", "受胎", "不受胎", "未確認"}, kNoValue};
inline constexpr WordList kAmuletRankWords{{"", "赤", "銅", "銀", "金"}, ""};
inline constexpr WordList kStrideWords{{"", "ピ", "大"}, ""};
inline constexpr WordList kTroubleWords{{"", "△", "×"}, ""};
inline constexpr WordList kConditionTrendWords{{"↓", "→", "↑", "↑"}, ""};

// ---- Rules shared by many columns, each reading one field ------------------------------------

template <auto Field>
void NumberText(const HorseRow& row, const CellRequest&, CellText& cell) {
    cell.Number(row.*Field);
}

template <auto Field>
void GradeText(const HorseRow& row, const CellRequest&, CellText& cell) {
    cell.Grade(row.*Field);
}

template <auto Field, const auto& Words>
void WordText(const HorseRow& row, const CellRequest&, CellText& cell) {
    cell.Append(Words.Of(row.*Field));
}

// "－" for a field that does not apply (255), else the number.
template <auto Field>
void NumberOrNoValueText(const HorseRow& row, const CellRequest&, CellText& cell) {
    if (row.*Field == kNotApplicable) {
        cell.Append(kNoValue);
    } else {
        cell.Number(row.*Field);
    }
}

// A mark for a flag that is exactly 1; 0 and "not applicable" alike leave the cell empty.
template <auto Field>
void MarkText(const HorseRow& row, const CellRequest&, CellText& cell) {
    cell.Append(row.*Field == 1 ? kMark : "");
}

template <auto Field>
void AddressText(const HorseRow& row, const CellRequest&, CellText& cell) {
    cell.Address(row.*Field);
}

template <auto Field>
void GameNameText(const HorseRow& row, const CellRequest&, CellText& cell) {
    cell.GameName(row.*Field, sizeof(row.*Field));
}

// ---- Columns with rules of their own ---------------------------------------------------------

void HorseNameText(const HorseRow& row, const CellRequest& request, CellText& cell);
void AgeText(const HorseRow& row, const CellRequest& request, CellText& cell);
void ConditionTrendText(const HorseRow& row, const CellRequest& request, CellText& cell);
void RaceSenseText(const HorseRow& row, const CellRequest& request, CellText& cell);
void GrowthLimitText(const HorseRow& row, const CellRequest& request, CellText& cell);
void DistanceRangeText(const HorseRow& row, const CellRequest& request, CellText& cell);
void FactorsText(const HorseRow& row, const CellRequest& request, CellText& cell);
void MatingText(const HorseRow& row, const CellRequest& request, CellText& cell);
void SireLineText(const HorseRow& row, const CellRequest& request, CellText& cell);
void FemaleLineText(const HorseRow& row, const CellRequest& request, CellText& cell);
void PriceText(const HorseRow& row, const CellRequest& request, CellText& cell);
void HistoricalText(const HorseRow& row, const CellRequest& request, CellText& cell);
// The columns that no page shows have no text.
void NoText(const HorseRow& row, const CellRequest& request, CellText& cell);
