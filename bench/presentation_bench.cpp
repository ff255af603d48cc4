// Cell texts and header sorts on a full broodmare list: 10000 rows, the 37 columns that page
// shows. Prints the time per cell and per sort.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_clock.h"
#include "horses/horse_row.h"
#include "presentation/cell_format.h"
#include "presentation/column_table.h"
#include "presentation/row_ordering.h"

namespace {

constexpr int kRowCount = 10000;
constexpr std::int32_t kCellCapacity = 260;  // what a list control asks with

// The seed is fixed and every draw goes through this one variable, so each run builds the same
// rows. Adding, removing or reordering a draw changes all the values drawn after it.
std::uint32_t state = 12345;
// Returns 0 to below - 1; `below` must not be 0, since it is the divisor. The multiplication wraps
// at 32 bits, and the low 8 bits are dropped because they repeat with short periods in such a
// generator. From 12345 the state becomes 3554416254, shifted 13884438, so the first call,
// Next(17), gives 11.
std::uint32_t Next(std::uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % below;
}

// Fills the field with 2 to maxLength random bytes and leaves the rest zero. maxLength must be at
// least 2, or Next would divide by 0, and at most N, or the loop would write past the field. With
// 18, Next(17) gives 0 to 16, hence 2 to 18 bytes.
template <std::size_t N>
void GameName(char (&field)[N], std::size_t maxLength) {
    std::memset(field, 0, N);
    const std::size_t length = 2 + Next(static_cast<std::uint32_t>(maxLength - 1));
    for (std::size_t i = 0; i < length; ++i) {
        // Mostly katakana, some capital letters, now and then a byte without a character.
        const std::uint32_t pick = Next(10);
        // Picks 0 to 6 give bytes 0x01 to 0x56, 7 and 8 give 0x6B to 0x84, and 9 gives 0xFF.
        field[i] = static_cast<char>(pick < 7 ? 1 + Next(0x56) : pick < 9 ? 0x6B + Next(26) : 0xFF);
    }
}

std::vector<HorseRow> BroodmareRows() {
    // Seven texts, one of them empty, shared by 10000 rows, so a sort on this field meets long
    // runs of equal keys.
    const char* const lines[] = {"ラトロワンヌ",     "ファインドレス", "アルマームード", "",
                                 "ノーザンダンサー", "ヒムヤー",       "エレクトラ"};
    std::vector<HorseRow> rows(kRowCount);
    for (int i = 0; i < kRowCount; ++i) {
        HorseRow& r = rows[i];
        std::memset(&r, 0, sizeof r);
        GameName(r.name, 18);
        GameName(r.sireLineName, 8);
        GameName(r.sireName, 18);
        GameName(r.damName, 18);
        std::strcpy(r.femaleLineName, lines[Next(7)]);
        r.conceptionState = static_cast<std::uint8_t>(Next(4));
        // State 0 leaves the name empty, which happens in about a quarter of the rows.
        if (r.conceptionState != 0) GameName(r.matedStallionName, 16);
        if (Next(4) == 0) GameName(r.matingHistoricalName, 16);
        r.sex = 1;
        r.ageCode = static_cast<std::uint8_t>(4 + Next(20));
        r.speed = static_cast<std::uint8_t>(Next(128));
        r.stamina = static_cast<std::uint8_t>(Next(128));
        r.temperament = static_cast<std::uint8_t>(Next(8));
        r.power = static_cast<std::uint8_t>(Next(4));
        r.flexibility = static_cast<std::uint8_t>(Next(4));
        r.burst = static_cast<std::uint8_t>(Next(4));
        r.guts = static_cast<std::uint8_t>(Next(4));
        r.wisdom = static_cast<std::uint8_t>(Next(4));
        r.trackAptitude = static_cast<std::uint8_t>(Next(4));
        r.mentality = static_cast<std::uint8_t>(Next(4));
        r.growthType = static_cast<std::uint8_t>(Next(8));
        r.health = static_cast<std::uint8_t>(Next(4));
        // Summed after its parts are drawn. Seven values of at most 3 make at most 21, so the cast
        // loses nothing; trackAptitude is not part of the sum.
        r.subParamTotal = static_cast<std::uint8_t>(r.power + r.flexibility + r.burst + r.guts +
                                                    r.wisdom + r.mentality + r.health);
        r.flagSmall = static_cast<std::uint8_t>(Next(2));
        r.growthPower = static_cast<std::uint8_t>(Next(4));
        r.coatColor = static_cast<std::uint8_t>(Next(11));
        r.factors = static_cast<std::uint8_t>(Next(256));
        r.produceRating = static_cast<std::uint8_t>(Next(16));
        r.isHistorical = static_cast<std::uint8_t>(Next(20) == 0);
        r.amuletRank = static_cast<std::uint8_t>(Next(8));
        r.runningStyle = static_cast<std::uint8_t>(Next(8));
        r.farmCode = static_cast<std::uint16_t>(Next(512));
        r.ownerCode = 65535;
        r.priceUnits = static_cast<std::uint16_t>(Next(1024));
        r.tableIndex = static_cast<std::uint16_t>(i);
        r.abilityIndex = static_cast<std::uint16_t>(Next(27140));
        // Distinct for each row, 44 apart: row 2 gets 0x02000058. The ability address below
        // follows the random abilityIndex instead, so rows may share one.
        r.horseAddress = 0x02000000u + static_cast<std::uint32_t>(i) * 44u;
        r.abilityAddress = 0x01000000u + r.abilityIndex * 24u;
        r.flagRight = r.flagLeft = r.growthDegree = r.longevity = r.stride = kNotApplicable;
        r.legTrouble = r.throatTrouble = r.backTrouble = r.raceSense = kNotApplicable;
        r.growthLimit = r.condition = r.conditionTrend = r.fatigue = r.trendHidden = kNotApplicable;
    }
    return rows;
}

}  // namespace

// The times are only printed; no limit is checked, and the exit code is 0 however slow the run
// was.
int main() {
    const HorseCategory category = BroodmareCategory;
    ColumnTable table;
    const std::int32_t columnCount = BuildPageColumns(table, category);
    const std::vector<HorseRow> original = BroodmareRows();

    // Every cell of the list, as the list view asks for them.
    char buffer[kCellCapacity];
    // Printing a sum taken from the buffers keeps the compiler from discarding the formatting as
    // unused work.
    std::size_t checksum = 0;
    const int rounds = 3;
    const double formatStart = BenchSeconds();
    for (int round = 0; round < rounds; ++round) {
        for (const HorseRow& row : original) {
            for (std::int32_t column = 0; column < columnCount; ++column) {
                FormatCell(table, row, category, column, buffer, kCellCapacity);
                checksum += static_cast<unsigned char>(buffer[0]);
            }
        }
    }
    const double formatSeconds = BenchSeconds() - formatStart;
    // The cast comes first so that the product is computed in floating point; 37 columns make
    // 1110000 cells.
    const double cells = static_cast<double>(rounds) * kRowCount * columnCount;
    std::printf("broodmare list: %d rows x %d columns, cell buffer %d bytes\n", kRowCount,
                static_cast<int>(columnCount), static_cast<int>(kCellCapacity));
    std::printf("format every cell: %.1f ns per cell, %.1f ms per full list (checksum %zu)\n",
                formatSeconds / cells * 1e9, formatSeconds / rounds * 1e3, checksum % 1000);

    // A header click on each column, each from the table order.
    std::vector<HorseRow> rows;
    double total = 0;
    double slowest = 0;
    int slowestColumn = 0;
    std::printf("header click sort, ms per sort of %d rows, by list column:\n", kRowCount);
    for (std::int32_t column = 0; column < columnCount; ++column) {
        // A fresh copy for each column, or a sort would start from the order the previous one
        // left. Copying, stamping and resetting the history all come before the clock starts.
        rows = original;
        StampListIndices(rows.data(), kRowCount);
        SortHistory history;
        ResetSortHistory(history);
        const double start = BenchSeconds();
        SortByHeaderClick(history, column, table, category, rows.data(), kRowCount);
        const double seconds = BenchSeconds() - start;
        total += seconds;
        const int catalogueColumn = IndexOf(CatalogueColumnOf(table, column).value());
        // The comma keeps both assignments under the condition, so the time and its column stay
        // together.
        if (seconds > slowest) slowest = seconds, slowestColumn = catalogueColumn;
        std::printf("  %2d (catalogue %2d): %7.2f\n", static_cast<int>(column), catalogueColumn,
                    seconds * 1e3);
    }
    std::printf("header click sort: %.2f ms on average, slowest %.2f ms (catalogue column %d)\n",
                total / columnCount * 1e3, slowest * 1e3, slowestColumn);

    // A refresh restoring a four-key history: 牝系, 種付け種牡馬, 距離適正, SP.
    SortHistory history;
    ResetSortHistory(history);
    // Clicked in reverse, the weakest key first, because the latest click leads the order. Only
    // the history matters here; the rows are whatever the loop above left.
    for (CatalogueColumn column : {CatalogueColumn::Speed, CatalogueColumn::DistanceAptitude,
                                   CatalogueColumn::MatedStallion, CatalogueColumn::FemaleLine}) {
        SortByHeaderClick(history, ListColumnOf(table, column), table, category, rows.data(),
                          kRowCount);
    }
    // Back to table order, untimed, since the clicks have already sorted these rows and the
    // refresh would otherwise be measured on sorted input.
    rows = original;
    const double refreshStart = BenchSeconds();
    RestoreSortOrder(history, table, category, rows.data(), kRowCount);
    std::printf("refresh sort with four keys: %.2f ms\n", (BenchSeconds() - refreshStart) * 1e3);
    return 0;
}
