// The orderings of horse rows for header clicks and for restoring the order after a refresh.
#pragma once

#include <cstdint>

#include "horses/horse_row.h"
#include "presentation/column_table.h"

// A direction other than 0 reverses a column's own order; the pages use this value.
constexpr std::int32_t kReverseDirection = 0xFFFF;
constexpr int kSortKeyCount = 4;

// What one sort compares by: up to four list-view columns, most significant first (kNoColumn ends
// the list), their directions, the sorting page's category and its column table.
struct SortState {
    std::int32_t directions[kSortKeyCount];
    std::int32_t keyColumns[kSortKeyCount];
    HorseCategory category;
    const ColumnTable* columns;
};

// Compares two rows in list-view column `listColumn` by the column's own order (reversed when
// direction is not 0). Rows equal in the column, and every pair when the page holds no such
// column, are ordered by listIndex whatever the direction. Negative: a goes first.
int CompareColumn(const SortState& state, std::int32_t listColumn, const HorseRow& a,
                  const HorseRow& b, std::int32_t direction);

// The rank of a growth type in the growth-type column's order.
int GrowthTypeOrder(std::uint8_t growthType);

// A header click: the first key only.
int CompareSingleKey(const SortState& state, const HorseRow& a, const HorseRow& b);
// A refresh: the keys in turn, then the horse number ascending.
int CompareMultiKey(const SortState& state, const HorseRow& a, const HorseRow& b);

// Sorts the rows in place by whole records, with CompareSingleKey or CompareMultiKey.
void SortRowsSingleKey(const SortState& state, HorseRow* rows, std::int32_t rowCount);
void SortRowsMultiKey(const SortState& state, HorseRow* rows, std::int32_t rowCount);

// Writes each row's position (0, 1, 2, ...) into its listIndex.
void StampListIndices(HorseRow* rows, std::int32_t rowCount);

// A page's sort history. sortKeys[0] is the most recently clicked list-view column, the others
// the columns clicked before it, most recent first; kNoColumn = no entry. sortDirs[0] holds the
// direction the next click on sortKeys[0] will use; sortDirs[1..3] the direction their column
// was last sorted in.
struct SortHistory {
    std::int32_t sortKeys[kSortKeyCount];
    std::int32_t sortDirs[kSortKeyCount];
};

// Empties the history: no keys, every direction the column's own order.
void ResetSortHistory(SortHistory& history);

// A click on the header of list-view column `clickedColumn`: records it in the history, sorts
// the rows by that column (ties keep their previous order through listIndex), stamps the new
// positions and reverses the direction for the next click on the same header.
void SortByHeaderClick(SortHistory& history, std::int32_t clickedColumn, const ColumnTable& table,
                       HorseCategory category, HorseRow* rows, std::int32_t rowCount);

// After a refresh: re-applies the history to fresh rows (whose listIndex are all equal) when the
// page has been sorted before, then stamps every row's position. The history is not changed.
void RestoreSortOrder(const SortHistory& history, const ColumnTable& table, HorseCategory category,
                      HorseRow* rows, std::int32_t rowCount);
