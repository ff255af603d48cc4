#include "presentation/row_ordering.h"

#include <algorithm>

#include "presentation/cell_format.h"
#include "presentation/female_line_order.h"

namespace {

// Compares two texts byte by byte as unsigned values over at most `maxBytes` bytes, stopping
// after the first terminator: a text that is the beginning of the other comes first.
int CompareText(const char* a, const char* b, int maxBytes) {
    for (int i = 0; i < maxBytes; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
    return 0;
}

int Ascending(unsigned a, unsigned b) { return static_cast<int>(a) - static_cast<int>(b); }
int Descending(unsigned a, unsigned b) { return static_cast<int>(b) - static_cast<int>(a); }
int AscendingAddress(std::uint32_t a, std::uint32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

int ByListIndex(const HorseRow& a, const HorseRow& b) { return Ascending(a.listIndex, b.listIndex); }

// Negates a text comparison when either text is empty, so that empty texts follow the others.
int EmptyLast(int d, const char* a, const char* b) {
    return d != 0 && (a[0] == '\0' || b[0] == '\0') ? -d : d;
}

// The difference of two rows in one catalogue column by its own order; only the sign matters.
// Columns that decide by their own rules return through `decided` instead.
int ColumnDifference(int column, const HorseRow& a, const HorseRow& b, std::uint16_t category) {
    switch (column) {
        case 0: {
            int d = CompareText(a.name, b.name, 32);
            if (category == YoungHorseCategory) {
                // Historical horses first, then by name, then the older foal of one dam first.
                if (d == 0) d = Descending(a.ageCode, b.ageCode);
                if (a.isHistorical != b.isHistorical) d = Descending(a.isHistorical, b.isHistorical);
            }
            return d;
        }
        case 1: return Descending(a.ageCode, b.ageCode);
        case 2: return Ascending(a.sex, b.sex);
        case 3: return Descending(a.speed, b.speed);
        case 4: return Descending(a.stamina, b.stamina);
        case 5: return Descending(a.power, b.power);
        case 6: return Descending(a.burst, b.burst);
        case 7: return Descending(a.guts, b.guts);
        case 8: return Descending(a.flexibility, b.flexibility);
        case 9: return Descending(a.mentality, b.mentality);
        case 10: return Descending(a.wisdom, b.wisdom);
        case 11: return Descending(a.health, b.health);
        case 12: return Descending(a.subParamTotal, b.subParamTotal);
        case 13: return Descending(a.temperament, b.temperament);
        case 14: return Ascending(a.trackAptitude, b.trackAptitude);
        case 15:
            return GrowthTypeOrder(a.growthType) - GrowthTypeOrder(b.growthType);
        case 16: return Descending(a.growthPower, b.growthPower);
        case 17: return Descending(a.growthDegree, b.growthDegree);
        case 18: return Descending(a.longevity, b.longevity);
        case 19: return Descending(a.condition, b.condition);
        case 20: return Descending(a.conditionTrend, b.conditionTrend);  // trend shown by both
        case 21: return Descending(a.fatigue, b.fatigue);
        case 23: return Descending(a.raceSense, b.raceSense);
        case 24: return Descending(a.flagSmall, b.flagSmall);
        case 25: return Descending(a.flagRight, b.flagRight);
        case 26: return Descending(a.flagLeft, b.flagLeft);
        case 27: return Descending(a.legTrouble, b.legTrouble);
        case 28: return Descending(a.throatTrouble, b.throatTrouble);
        case 29: return Descending(a.backTrouble, b.backTrouble);
        case 30: return Descending(a.stride, b.stride);
        case 31: return Descending(a.produceRating, b.produceRating);
        case 32: return Descending(a.growthLimit, b.growthLimit);
        case 33: {
            // Equal upper bounds: the narrower range (larger lower bound) first.
            const DistanceBounds ra = DistanceRange(a.stamina, a.flexibility);
            const DistanceBounds rb = DistanceRange(b.stamina, b.flexibility);
            return rb.lower - ra.lower;
        }
        case 34: return Ascending(a.factors, b.factors);
        case 35: return Ascending(a.coatColor, b.coatColor);
        case 36: return Ascending(a.runningStyle, b.runningStyle);
        case 37: return Descending(a.amuletRank, b.amuletRank);
        case 38: return Ascending(a.conceptionState, b.conceptionState);
        case 39: {
            // Matings without a stallion name follow those with one; then the historical names.
            int d = EmptyLast(CompareText(a.matedStallionName, b.matedStallionName, 16),
                              a.matedStallionName, b.matedStallionName);
            if (d == 0) {
                d = EmptyLast(CompareText(a.matingHistoricalName, b.matingHistoricalName, 16),
                              a.matingHistoricalName, b.matingHistoricalName);
            }
            return d;
        }
        case 40: return CompareText(a.sireName, b.sireName, 32);
        case 41: return CompareText(a.damName, b.damName, 32);
        case 42: return CompareText(a.sireLineName, b.sireLineName, 32);
        case 44: return Descending(a.priceUnits, b.priceUnits);
        case 45: return Ascending(a.ownerCode, b.ownerCode);
        case 46: return Ascending(a.farmCode, b.farmCode);
        case 48: return Descending(a.isHistorical, b.isHistorical);
        case 49: return Ascending(a.tableIndex, b.tableIndex);
        case 50: return AscendingAddress(a.horseAddress, b.horseAddress);
        case 51: return Ascending(a.abilityIndex, b.abilityIndex);
        case 52: return AscendingAddress(a.abilityAddress, b.abilityAddress);
        default: return 0;  // 22 and 47 have no order of their own
    }
}

}  // namespace

int GrowthTypeOrder(std::uint8_t growthType) {
    // 早熟, 早熟鍋, 早め, 早め鍋, 遅め, 晩成, 超晩成, then 覚醒 and the rest by value.
    static constexpr int kRank[] = {0, 2, 4, 5, 6, 1, 3};
    return growthType < 7 ? kRank[growthType] : growthType;
}

namespace {

// CompareColumn once the list-view column has been found in the table (-1: not held).
int CompareCatalogueColumn(int column, std::uint16_t category, const HorseRow& a,
                           const HorseRow& b, std::int32_t direction) {
    if (column < 0) return ByListIndex(a, b);
    const auto directed = [direction](int d) { return direction == 0 ? d : -d; };

    // The columns whose own rule decides some pairs outright.
    if (column == 20) {
        const bool aHidden = a.trendHidden != 0;
        const bool bHidden = b.trendHidden != 0;
        if (aHidden && bHidden) return ByListIndex(a, b);
        if (aHidden != bHidden) return directed(aHidden ? 1 : -1);
    } else if (column == 33) {
        const std::int32_t upperA = DistanceRange(a.stamina, a.flexibility).upper;
        const std::int32_t upperB = DistanceRange(b.stamina, b.flexibility).upper;
        if (upperA != upperB) return directed(upperA - upperB);
    } else if (column == 43) {
        // Empty line names follow the others.
        const int d = CompareFemaleLineNames(a.femaleLineName, b.femaleLineName);
        if (d == 0) return ByListIndex(a, b);
        return directed(EmptyLast(d, a.femaleLineName, b.femaleLineName));
    }

    const int d = ColumnDifference(column, a, b, category);
    if (d == 0) return ByListIndex(a, b);
    return directed(d);
}

int CatalogueColumnIn(const SortState& state, std::int32_t listColumn) {
    return state.columns != nullptr ? CatalogueColumnOf(*state.columns, listColumn) : -1;
}

// The keys of a sort with their columns looked up once, not in every comparison; the order is
// that of CompareMultiKey.
struct ResolvedKeys {
    int count = 0;
    int columns[kSortKeyCount + 1];
    std::int32_t directions[kSortKeyCount + 1];
    std::uint16_t category;

    explicit ResolvedKeys(const SortState& state) : category(state.category) {
        for (int key = 0; key < kSortKeyCount; ++key) {
            if (key > 0 && state.keyColumns[key] == kNoColumn) break;
            columns[count] = CatalogueColumnIn(state, state.keyColumns[key]);
            directions[count++] = state.directions[key];
        }
        const std::int32_t horseNumber =
            state.columns != nullptr ? ListColumnOf(*state.columns, kTableIndexColumn) : kNoColumn;
        columns[count] = CatalogueColumnIn(state, horseNumber);
        directions[count++] = 0;
    }
    bool Less(const HorseRow& a, const HorseRow& b) const {
        for (int key = 0; key < count; ++key) {
            const int r = CompareCatalogueColumn(columns[key], category, a, b, directions[key]);
            if (r != 0) return r < 0;
        }
        return false;
    }
};

}  // namespace

int CompareColumn(const SortState& state, std::int32_t listColumn, const HorseRow& a,
                  const HorseRow& b, std::int32_t direction) {
    return CompareCatalogueColumn(CatalogueColumnIn(state, listColumn), state.category, a, b,
                                  direction);
}

int CompareSingleKey(const SortState& state, const HorseRow& a, const HorseRow& b) {
    return CompareColumn(state, state.keyColumns[0], a, b, state.directions[0]);
}

int CompareMultiKey(const SortState& state, const HorseRow& a, const HorseRow& b) {
    for (int key = 0; key < kSortKeyCount; ++key) {
        if (key > 0 && state.keyColumns[key] == kNoColumn) break;
        const int r = CompareColumn(state, state.keyColumns[key], a, b, state.directions[key]);
        if (r != 0) return r;
    }
    const std::int32_t horseNumber =
        state.columns != nullptr ? ListColumnOf(*state.columns, kTableIndexColumn) : kNoColumn;
    return CompareColumn(state, horseNumber, a, b, 0);
}

void SortRowsSingleKey(const SortState& state, HorseRow* rows, std::int32_t rowCount) {
    if (rows == nullptr || rowCount < 2) return;
    const int column = CatalogueColumnIn(state, state.keyColumns[0]);
    const std::int32_t direction = state.directions[0];
    const std::uint16_t category = state.category;
    std::sort(rows, rows + rowCount, [=](const HorseRow& a, const HorseRow& b) {
        return CompareCatalogueColumn(column, category, a, b, direction) < 0;
    });
}

void SortRowsMultiKey(const SortState& state, HorseRow* rows, std::int32_t rowCount) {
    if (rows == nullptr || rowCount < 2) return;
    const ResolvedKeys keys(state);
    std::sort(rows, rows + rowCount,
              [&keys](const HorseRow& a, const HorseRow& b) { return keys.Less(a, b); });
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
                       std::uint16_t category, HorseRow* rows, std::int32_t rowCount) {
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

void RestoreSortOrder(const SortHistory& history, const ColumnTable& table,
                      std::uint16_t category, HorseRow* rows, std::int32_t rowCount) {
    if (history.sortKeys[0] != kNoColumn && rows != nullptr) {
        // Every later key decides only between rows of equal listIndex: start them all equal.
        for (std::int32_t i = 0; i < rowCount; ++i) rows[i].listIndex = 0;
        SortState state = {{history.sortDirs[0] ^ kReverseDirection, history.sortDirs[1],
                            history.sortDirs[2], history.sortDirs[3]},
                           {history.sortKeys[0], history.sortKeys[1], history.sortKeys[2],
                            history.sortKeys[3]},
                           category,
                           &table};
        SortRowsMultiKey(state, rows, rowCount);
    }
    StampListIndices(rows, rowCount);
}
