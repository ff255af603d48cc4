// Fuzz target "cells": rows of arbitrary bytes (unterminated texts, values no reader gives) on a
// page of any category value. Every cell of every row is formatted into buffers of every size
// the input names: the text never reaches past the buffer, the rest of the buffer is cleared,
// and from 99 bytes on (the longest cell) the text is the whole text. The orderings sort the
// rows into a permutation of themselves that each comparison agrees with, and every comparison
// is a consistent order (antisymmetric and transitive), which std::sort needs to stay in bounds.
//
// Input: u16 category, u8 capacity (the buffer is this minus 8 bytes, so 0 and negatives come
// up), u8 sort keys and directions (four of each), u8 click count (up to 8) and the clicks, u8
// row count (up to 8), then each row's 280 bytes; the rest is a name for DecodeGameName.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "horses/horse_row.h"
#include "presentation/cell_format.h"
#include "presentation/column_table.h"
#include "presentation/row_ordering.h"

namespace {

constexpr std::int32_t kWholeTextCapacity = 512;
// FormatCell gives every text whole from this buffer size on.
constexpr std::int32_t kLongestCell = 99;
constexpr std::size_t kMaxRows = 8;
constexpr int kMaxClicks = 8;

std::string Cell(const ColumnTable& table, const HorseRow& row, HorseCategory category,
                 std::int32_t column, std::int32_t capacity) {
    // Exactly `capacity` bytes plus a guard, so that a write past the end is seen.
    std::vector<char> buffer(static_cast<std::size_t>(std::max(capacity, 0)) + 1, '\x7F');
    FormatCell(table, row, category, column, buffer.data(), capacity);
    if (capacity <= 0) {
        FuzzCheck(buffer[0] == '\x7F', "a cell was written into no buffer");
        return {};
    }
    FuzzCheck(buffer[static_cast<std::size_t>(capacity)] == '\x7F', "a cell ran past its buffer");
    const std::size_t length = std::strlen(buffer.data());
    FuzzCheck(length < static_cast<std::size_t>(capacity), "a cell is not terminated");
    // In one comparison rather than a loop over the bytes: the engine build counts every pass of
    // a loop, and this check ran for most of a cell's cost.
    static constexpr char kCleared[kWholeTextCapacity] = {};
    FuzzCheck(std::memcmp(buffer.data() + length, kCleared,
                          static_cast<std::size_t>(capacity) - length) == 0,
              "a cell left bytes behind its text");
    return std::string(buffer.data(), length);
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// An order std::sort can use: a < b and b < a never both, and < and == carry over.
template <class Compare>
void CheckConsistentOrder(const std::vector<HorseRow>& rows, Compare compare) {
    const std::size_t n = rows.size();
    std::vector<int> sign(n * n);
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = 0; b < n; ++b) sign[a * n + b] = Sign(compare(rows[a], rows[b]));
    }
    for (std::size_t a = 0; a < n; ++a) {
        FuzzCheck(sign[a * n + a] == 0, "a row is not equal to itself");
        for (std::size_t b = 0; b < n; ++b) {
            FuzzCheck(sign[a * n + b] == -sign[b * n + a], "a comparison is not antisymmetric");
            for (std::size_t c = 0; c < n; ++c) {
                if (sign[a * n + b] <= 0 && sign[b * n + c] <= 0) {
                    FuzzCheck(sign[a * n + c] <= 0, "a comparison is not transitive");
                    if (sign[a * n + b] < 0 || sign[b * n + c] < 0) {
                        FuzzCheck(sign[a * n + c] < 0, "a comparison is not transitive");
                    }
                }
            }
        }
    }
}

bool SameRows(std::vector<HorseRow> a, std::vector<HorseRow> b) {
    const auto less = [](const HorseRow& x, const HorseRow& y) {
        return std::memcmp(&x, &y, sizeof x) < 0;
    };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(HorseRow)) == 0);
}

// Rows that differ only in listIndex are the same horse for a permutation check.
std::vector<HorseRow> WithoutListIndex(std::vector<HorseRow> rows) {
    for (HorseRow& row : rows) row.listIndex = 0;
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    // Two bytes as before, so the corpus keeps its meaning; a category is the low one.
    const auto category = static_cast<HorseCategory>(input.Half() & 0xFF);
    const std::int32_t capacity = std::int32_t{input.Byte()} - 8;
    SortState state{};
    for (std::int32_t& key : state.keyColumns) key = input.Byte();
    for (std::int32_t& direction : state.directions)
        direction = input.Byte() & 1 ? kReverseDirection : 0;
    std::vector<std::int32_t> clicks(input.Byte() % (kMaxClicks + 1));
    for (std::int32_t& click : clicks) click = input.Byte();
    std::vector<HorseRow> rows(input.Byte() % (kMaxRows + 1));
    for (HorseRow& row : rows) {
        const std::span<const std::uint8_t> bytes = input.Bytes(sizeof(HorseRow));
        std::memset(&row, 0, sizeof row);
        std::memcpy(&row, bytes.data(), bytes.size());
    }

    ColumnTable table;
    const std::int32_t shown = BuildPageColumns(table, category);

    // Every shown column, and a few that no table holds.
    std::vector<std::int32_t> columns = {-1, shown, kNoColumn, 0x7FFFFFFF};
    for (std::int32_t c = 0; c < shown; ++c) columns.push_back(c);
    for (const HorseRow& row : rows) {
        for (std::int32_t column : columns) {
            const std::string whole = Cell(table, row, category, column, kWholeTextCapacity);
            const std::string cut = Cell(table, row, category, column, capacity);
            if (capacity >= kLongestCell) {
                FuzzCheck(cut == whole, "a cell is cut in a buffer that holds every cell");
            }
        }
    }

    // Orderings: the columns of the sort keys each way, and all keys together, are consistent
    // orders, and sorting only reorders.
    state.category = category;
    state.columns = &table;
    for (std::int32_t column : state.keyColumns) {
        for (std::int32_t direction : {0, kReverseDirection}) {
            CheckConsistentOrder(rows, [&](const HorseRow& a, const HorseRow& b) {
                return CompareColumn(state, column, a, b, direction);
            });
        }
    }
    CheckConsistentOrder(
        rows, [&](const HorseRow& a, const HorseRow& b) { return CompareMultiKey(state, a, b); });
    std::vector<HorseRow> sorted = rows;
    SortRowsMultiKey(state, sorted.data(), static_cast<std::int32_t>(sorted.size()));
    FuzzCheck(SameRows(rows, sorted), "sorting changed the rows");
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        FuzzCheck(CompareMultiKey(state, sorted[i - 1], sorted[i]) <= 0, "rows out of order");
    }
    sorted = rows;
    SortRowsSingleKey(state, sorted.data(), static_cast<std::int32_t>(sorted.size()));
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        FuzzCheck(CompareSingleKey(state, sorted[i - 1], sorted[i]) <= 0, "rows out of order");
    }

    // Header clicks as the page takes them, then a refresh's restored order.
    SortHistory history;
    ResetSortHistory(history);
    std::vector<HorseRow> page = rows;
    const auto count = static_cast<std::int32_t>(page.size());
    for (std::int32_t click : clicks) {
        SortByHeaderClick(history, click, table, category, page.data(), count);
        for (std::int32_t i = 0; i < count; ++i) {
            FuzzCheck(page[i].listIndex == i, "a click left a row at another position");
        }
    }
    FuzzCheck(SameRows(WithoutListIndex(rows), WithoutListIndex(page)), "clicks changed the rows");
    RestoreSortOrder(history, table, category, page.data(), count);
    FuzzCheck(SameRows(WithoutListIndex(rows), WithoutListIndex(page)),
              "a refresh changed the rows");

    // A name of the game's code, whole and cut.
    const std::span<const std::uint8_t> rest = input.Rest();
    const std::string name(rest.begin(), rest.end());
    std::vector<char> decoded(static_cast<std::size_t>(std::max(capacity, 0)) + 1, '\x7F');
    DecodeGameName(name.c_str(), decoded.data(), capacity);
    if (capacity > 0) {
        FuzzCheck(decoded[static_cast<std::size_t>(capacity)] == '\x7F' &&
                      std::strlen(decoded.data()) < static_cast<std::size_t>(capacity),
                  "a decoded name ran past its buffer");
    }
    return 0;
}
