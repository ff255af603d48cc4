// Turning the fields of a horse row into the texts of the list cells (code page 932).
#pragma once

#include <cstdint>

#include "horses/horse_row.h"
#include "presentation/column_table.h"

// Writes the text of list-view column `listColumn` of `row`, as the page of `category` shows it,
// into `buffer`. All `capacity` bytes are cleared first and the text never reaches past them: a
// text that does not fit is cut, never inside a two-byte character. A column that the table does
// not hold or the page does not show gives an empty text. A capacity of 0 or less (or a null
// buffer) writes nothing.
void FormatCell(const ColumnTable& table, const HorseRow& row, HorseCategory category,
                std::int32_t listColumn, char* buffer, std::int32_t capacity);

// Converts a zero-terminated text in the game's one-byte name code into code page 932. Bytes
// without a character vanish; a character that would not fit with the terminator ends the text,
// so a two-byte character is never split. Writes nothing when capacity is 0 or less.
void DecodeGameName(const char* text, char* buffer, std::int32_t capacity);

// Writes the grade letter of `value` ("C", "B", "A", "S", else "-") and its terminator: exactly
// 2 bytes. Returns 0, or -1 when buffer is null.
int FormatGrade(std::uint8_t value, char* buffer);

// Writes the abbreviations of the two factor codes, low nibble first. Returns 0; -1 when buffer
// is null; -2 when capacity is below 5 (nothing written).
int FormatFactors(std::uint8_t factors, char* buffer, std::int32_t capacity);

// Write the word of a coat colour or a growth type (empty for an unlisted value). Return 0; -1
// when buffer is null; -2 when capacity is below 5 (nothing written). A word longer than the
// buffer is cut at a character boundary.
int FormatCoatColor(std::uint8_t coatColor, char* buffer, std::int32_t capacity);
int FormatGrowthType(std::uint8_t growthType, char* buffer, std::int32_t capacity);

// The bounds of the distance aptitude in metres, multiples of 100, lower at least 1000.
struct DistanceBounds {
    std::int32_t lower;
    std::int32_t upper;
};
DistanceBounds DistanceRange(std::uint8_t stamina, std::uint8_t flexibility);
