// The order rules that the column catalogue names: the rules shared by many columns, each by one
// field, and the columns' own rules. Each gives the difference of two rows in the column's own
// order; only its sign matters.
#pragma once

#include "horses/horse_row.h"
#include "presentation/column_catalogue.h"

// Compares two texts byte by byte as unsigned values over at most `maxBytes` bytes, stopping
// after the first terminator: a text that is the beginning of the other comes first.
inline int CompareText(const char* a, const char* b, int maxBytes) {
    for (int i = 0; i < maxBytes; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
    return 0;
}

// The difference of two field values: 8- and 16-bit fields subtract as integers, 32-bit fields
// (the addresses) compare as unsigned numbers, giving -1, 0 or 1.
template <class Value>
int Difference(Value a, Value b) {
    if constexpr (sizeof(Value) < sizeof(int)) {
        return static_cast<int>(a) - static_cast<int>(b);
    } else {
        return a < b ? -1 : a > b ? 1 : 0;
    }
}

// ---- Rules shared by many columns, each by one field -----------------------------------------

template <auto Field>
int Ascending(const HorseRow& a, const HorseRow& b, HorseCategory) {
    return Difference(a.*Field, b.*Field);
}

template <auto Field>
int Descending(const HorseRow& a, const HorseRow& b, HorseCategory) {
    return Difference(b.*Field, a.*Field);
}

// A name in the game's own code, compared as stored (not decoded) over the field's text length.
template <auto Field>
int ByText(const HorseRow& a, const HorseRow& b, HorseCategory) {
    return CompareText(a.*Field, b.*Field, static_cast<int>(sizeof(a.*Field)) - 1);
}

// ---- Columns with rules of their own ---------------------------------------------------------

int HorseNameOrder(const HorseRow& a, const HorseRow& b, HorseCategory category);
int GrowthTypeRankOrder(const HorseRow& a, const HorseRow& b, HorseCategory category);
int ConditionTrendOrder(const HorseRow& a, const HorseRow& b, HorseCategory category);
int DistanceRangeOrder(const HorseRow& a, const HorseRow& b, HorseCategory category);
int MatingOrder(const HorseRow& a, const HorseRow& b, HorseCategory category);
int FemaleLineOrder(const HorseRow& a, const HorseRow& b, HorseCategory category);
// The columns that no page shows do not tell rows apart.
int NoOrder(const HorseRow& a, const HorseRow& b, HorseCategory category);
