// Ordering horse rows by list-view columns: the columns' own order rules, single-key and
// multi-key sorts, and the sort history of a page.
#include "presentation/row_ordering.h"

#include <algorithm>

#include "presentation/cell_format.h"
#include "presentation/column_orders.h"
#include "presentation/female_line_order.h"

namespace {

int ByListIndex(const HorseRow& a, const HorseRow& b) {
    return Difference(a.listIndex, b.listIndex);
}

// Negates a text comparison when either text is empty, so that empty texts follow the others.
int EmptyLast(int d, const char* a, const char* b) {
    return d != 0 && (a[0] == '\0' || b[0] == '\0') ? -d : d;
}

}  // namespace

int GrowthTypeOrder(std::uint8_t growthType) {
    // 早熟, 早熟鍋, 早め, 早め鍋, 遅め, 晩成, 超晩成, then 覚醒 and the rest by value.
    static constexpr int kRank[] = {0, 2, 4, 5, 6, 1, 3};
    return growthType < 7 ? kRank[growthType] : growthType;
}

// ---- The columns' own order rules ---------------------------------------------------------------

// On the young-horse page: historical horses first, then by name, then the older foal of one dam
// first. Elsewhere the name alone.
int HorseNameOrder(const HorseRow& a, const HorseRow& b, HorseCategory category) {
    int d = ByText<&HorseRow::name>(a, b, category);
    if (category == YoungHorseCategory) {
        if (d == 0) d = Difference(b.ageCode, a.ageCode);
        if (a.isHistorical != b.isHistorical) d = Difference(b.isHistorical, a.isHistorical);
    }
    return d;
}

int GrowthTypeRankOrder(const HorseRow& a, const HorseRow& b, HorseCategory) {
    return GrowthTypeOrder(a.growthType) - GrowthTypeOrder(b.growthType);
}

// Shown trends first, rising before falling; hidden trends keep their previous order.
int ConditionTrendOrder(const HorseRow& a, const HorseRow& b, HorseCategory) {
    const bool aHidden = a.trendHidden != 0;
    const bool bHidden = b.trendHidden != 0;
    if (aHidden != bHidden) return aHidden ? 1 : -1;
    if (aHidden) return 0;
    return Difference(b.conditionTrend, a.conditionTrend);
}

// By the upper bound; for equal upper bounds the narrower range (larger lower bound) first.
int DistanceRangeOrder(const HorseRow& a, const HorseRow& b, HorseCategory) {
    const DistanceBounds ra = DistanceRange(a.stamina, a.flexibility);
    const DistanceBounds rb = DistanceRange(b.stamina, b.flexibility);
    if (ra.upper != rb.upper) return ra.upper - rb.upper;
    return rb.lower - ra.lower;
}

// Matings without a stallion name follow those with one; then the historical names.
int MatingOrder(const HorseRow& a, const HorseRow& b, HorseCategory category) {
    int d = EmptyLast(ByText<&HorseRow::matedStallionName>(a, b, category), a.matedStallionName,
                      b.matedStallionName);
    if (d == 0) {
        d = EmptyLast(ByText<&HorseRow::matingHistoricalName>(a, b, category),
                      a.matingHistoricalName, b.matingHistoricalName);
    }
    return d;
}

// As Japanese text; empty line names follow the others.
int FemaleLineOrder(const HorseRow& a, const HorseRow& b, HorseCategory) {
    return EmptyLast(CompareFemaleLineNames(a.femaleLineName, b.femaleLineName), a.femaleLineName,
                     b.femaleLineName);
}

int NoOrder(const HorseRow&, const HorseRow&, HorseCategory) {
    return 0;
}

// ---- Sorting by list-view columns ---------------------------------------------------------------

namespace {

// One sort key with its column's rule looked up once, not in every comparison. A key that the
// page does not hold has no rule: the previous order (listIndex) decides.
struct SortKey {
    OrderRule rule;
    HorseCategory category;
    std::int32_t direction;

    int Compare(const HorseRow& a, const HorseRow& b) const {
        if (rule == nullptr) return ByListIndex(a, b);
        const int d = rule(a, b, category);
        if (d == 0) return ByListIndex(a, b);
        return direction == 0 ? d : -d;
    }
};

SortKey KeyOf(const SortState& state, std::int32_t listColumn, std::int32_t direction) {
    SortKey key{nullptr, state.category, direction};
    if (state.columns == nullptr) return key;
    if (const auto column = CatalogueColumnOf(*state.columns, listColumn)) {
        key.rule = DescriptionOf(*column).order;
    }
    return key;
}

// The last key of every multi-key sort: the horse number ascending.
SortKey HorseNumberKey(const SortState& state) {
    const std::int32_t horseNumber =
        state.columns != nullptr ? ListColumnOf(*state.columns, CatalogueColumn::HorseNumber)
                                 : kNoColumn;
    return KeyOf(state, horseNumber, 0);
}

// The keys of a multi-key sort, in the order of CompareMultiKey.
struct SortKeys {
    int count = 0;
    SortKey keys[kSortKeyCount + 1];

    explicit SortKeys(const SortState& state) {
        for (int key = 0; key < kSortKeyCount; ++key) {
            if (key > 0 && state.keyColumns[key] == kNoColumn) break;
            keys[count++] = KeyOf(state, state.keyColumns[key], state.directions[key]);
        }
        keys[count++] = HorseNumberKey(state);
    }
    int Compare(const HorseRow& a, const HorseRow& b) const {
        for (int key = 0; key < count; ++key) {
            const int r = keys[key].Compare(a, b);
            if (r != 0) return r;
        }
        return 0;
    }
};

}  // namespace

int CompareColumn(const SortState& state, std::int32_t listColumn, const HorseRow& a,
                  const HorseRow& b, std::int32_t direction) {
    return KeyOf(state, listColumn, direction).Compare(a, b);
}

int CompareSingleKey(const SortState& state, const HorseRow& a, const HorseRow& b) {
    return CompareColumn(state, state.keyColumns[0], a, b, state.directions[0]);
}

int CompareMultiKey(const SortState& state, const HorseRow& a, const HorseRow& b) {
    return SortKeys(state).Compare(a, b);
}

void SortRowsSingleKey(const SortState& state, HorseRow* rows, std::int32_t rowCount) {
    if (rows == nullptr || rowCount < 2) return;
    const SortKey key = KeyOf(state, state.keyColumns[0], state.directions[0]);
    std::sort(rows, rows + rowCount,
              [key](const HorseRow& a, const HorseRow& b) { return key.Compare(a, b) < 0; });
}

void SortRowsMultiKey(const SortState& state, HorseRow* rows, std::int32_t rowCount) {
    if (rows == nullptr || rowCount < 2) return;
    const SortKeys keys(state);
    std::sort(rows, rows + rowCount,
              [&keys](const HorseRow& a, const HorseRow& b) { return keys.Compare(a, b) < 0; });
}

void StampListIndices(HorseRow* rows, std::int32_t rowCount) {
    if (rows == nullptr) return;
    for (std::int32_t i = 0; i < rowCount; ++i) rows[i].listIndex = static_cast<std::uint16_t>(i);
}

void ResetSortHistory(SortHistory& history) {
    for (int i = 0; i < kSortKeyCount; ++i) {
        history.sortKeys[i] = kNoColumn;
        history.sortDirs[i] = 0;
    }
}

void SortByHeaderClick(SortHistory& history, std::int32_t clickedColumn, const ColumnTable& table,
                       HorseCategory category, HorseRow* rows, std::int32_t rowCount) {
    if (clickedColumn != history.sortKeys[0]) {
        // Push the history down; the first key's stored direction is the one for its next
        // click, so the direction it was last sorted in is the opposite.
        for (int i = kSortKeyCount - 1; i > 1; --i) {
            history.sortKeys[i] = history.sortKeys[i - 1];
            history.sortDirs[i] = history.sortDirs[i - 1];
        }
        history.sortKeys[1] = history.sortKeys[0];
        history.sortDirs[1] = history.sortDirs[0] ^ kReverseDirection;
        history.sortKeys[0] = clickedColumn;
        history.sortDirs[0] = 0;
    }
    const SortState state = {{history.sortDirs[0], 0, 0, 0},
                             {clickedColumn, kNoColumn, kNoColumn, kNoColumn},
                             category,
                             &table};
    SortRowsSingleKey(state, rows, rowCount);
    StampListIndices(rows, rowCount);
    history.sortDirs[0] ^= kReverseDirection;
}

void RestoreSortOrder(const SortHistory& history, const ColumnTable& table, HorseCategory category,
                      HorseRow* rows, std::int32_t rowCount) {
    if (history.sortKeys[0] != kNoColumn && rows != nullptr) {
        // Every later key decides only between rows of equal listIndex: start them all equal.
        for (std::int32_t i = 0; i < rowCount; ++i) rows[i].listIndex = 0;
        SortState state = {
            {history.sortDirs[0] ^ kReverseDirection, history.sortDirs[1], history.sortDirs[2],
             history.sortDirs[3]},
            {history.sortKeys[0], history.sortKeys[1], history.sortKeys[2], history.sortKeys[3]},
            category,
            &table};
        SortRowsMultiKey(state, rows, rowCount);
    }
    StampListIndices(rows, rowCount);
}
