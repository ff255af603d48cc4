#include "presentation/column_table.h"

#include <cstddef>

namespace {

struct CatalogueColumn {
    const char* header;
    std::uint16_t categories;
    std::int16_t width;
    std::int32_t alignment;
};

constexpr std::uint16_t kAll = 15;
constexpr std::uint16_t kRace = 2;
constexpr std::uint16_t kYoungRace = 3;
constexpr std::uint16_t kStallionMare = 12;
constexpr std::uint16_t kYoungMare = 9;
constexpr std::uint16_t kMare = 8;
constexpr std::uint16_t kYoungStallionMare = 13;
constexpr std::uint16_t kNone = 0;
constexpr int kPriceColumn = 44;

// The catalogue, in catalogue order. Column 44's header is chosen by category when set up.
constexpr CatalogueColumn kCatalogue[kCatalogueColumnCount] = {
    {"馬名", kAll, 180, LeftAligned},            // 0
    {"齢", kAll, 27, RightAligned},              // 1
    {"性", kAll, 27, LeftAligned},               // 2
    {"SP", kAll, 30, LeftAligned},               // 3
    {"ST", kAll, 30, LeftAligned},               // 4
    {"パ", kAll, 27, LeftAligned},               // 5
    {"瞬", kAll, 27, LeftAligned},               // 6
    {"根", kAll, 27, LeftAligned},               // 7
    {"柔", kAll, 27, LeftAligned},               // 8
    {"精", kAll, 27, LeftAligned},               // 9
    {"賢", kAll, 27, LeftAligned},               // 10
    {"健", kAll, 27, LeftAligned},               // 11
    {"サ", kAll, 27, RightAligned},              // 12
    {"気", kAll, 27, LeftAligned},               // 13
    {"場", kAll, 27, LeftAligned},               // 14
    {"成型", kAll, 54, LeftAligned},             // 15
    {"成力", kAll, 27, LeftAligned},             // 16
    {"成度", kRace, 33, RightAligned},           // 17
    {"寿", kYoungRace, 33, RightAligned},        // 18
    {"調", kRace, 33, RightAligned},             // 19
    {"向", kRace, 27, RightAligned},             // 20
    {"疲", kRace, 33, RightAligned},             // 21
    {"??", kNone, 33, RightAligned},             // 22
    {"勘", kRace, 33, RightAligned},             // 23
    {"小", kAll, 27, LeftAligned},               // 24
    {"右", kYoungRace, 27, LeftAligned},         // 25
    {"左", kYoungRace, 27, LeftAligned},         // 26
    {"脚不", kYoungRace, 27, LeftAligned},       // 27
    {"喉", kYoungRace, 27, LeftAligned},         // 28
    {"腰", kYoungRace, 27, LeftAligned},         // 29
    {"走", kRace, 27, LeftAligned},              // 30
    {"仔", kAll, 27, RightAligned},              // 31
    {"成限", kYoungRace, 33, LeftAligned},       // 32
    {"距離適正", kAll, 75, LeftAligned},         // 33
    {"因子", kStallionMare, 40, LeftAligned},    // 34
    {"毛色", kAll, 40, LeftAligned},             // 35
    {"脚質", kAll, 40, LeftAligned},             // 36
    {"守", kYoungMare, 27, LeftAligned},         // 37
    {"受胎", kMare, 40, LeftAligned},            // 38
    {"種付け種牡馬", kMare, 180, LeftAligned},   // 39
    {"父馬", kAll, 180, LeftAligned},            // 40
    {"母馬", kAll, 180, LeftAligned},            // 41
    {"系統", kAll, 180, LeftAligned},            // 42
    {"牝系", kAll, 180, LeftAligned},            // 43
    {"評価額", kYoungStallionMare, 60, RightAligned},  // 44
    {"馬主", kYoungRace, 40, RightAligned},      // 45
    {"繁養牧場", kAll, 33, RightAligned},        // 46
    {"地域", kNone, 27, LeftAligned},            // 47
    {"史", kAll, 27, LeftAligned},               // 48
    {"馬番号", kAll, 60, RightAligned},          // 49
    {"馬アドレス", kAll, 85, RightAligned},      // 50
    {"能番号", kAll, 60, RightAligned},          // 51
    {"能アドレス", kAll, 85, RightAligned},      // 52
};

// A saved order is usable when its first k values are a permutation of 0..k-1 and the rest lie
// in the catalogue's range; anything else (a hand-edited settings file) could hand the list
// control duplicate or missing columns.
bool IsUsableOrder(const std::int32_t order[kCatalogueColumnCount], std::int32_t shownCount) {
    bool seen[kCatalogueColumnCount] = {};
    for (int position = 0; position < kCatalogueColumnCount; ++position) {
        const std::int32_t value = order[position];
        if (value < 0 || value >= kCatalogueColumnCount) return false;
        if (position < shownCount) {
            if (value >= shownCount || seen[value]) return false;
            seen[value] = true;
        }
    }
    return true;
}

}  // namespace

void SetUpColumnTable(ColumnTable& table, std::uint16_t category) {
    for (int i = 0; i < kCatalogueColumnCount; ++i) {
        ColumnEntry& entry = table.entries[i];
        entry.listColumn = kNoColumn;
        entry.header = kCatalogue[i].header;
        entry.categories = kCatalogue[i].categories;
        entry.width = kCatalogue[i].width;
        entry.alignment = kCatalogue[i].alignment;
    }
    table.entries[kPriceColumn].header = category == 4 ? "種付け料" : "評価額";
}

std::int32_t InsertColumns(ColumnTable& table, std::uint16_t category,
                           std::int32_t order[kCatalogueColumnCount]) {
    std::int32_t shownCount = 0;
    for (ColumnEntry& entry : table.entries) {
        if ((entry.categories & category) == 0) {
            entry.listColumn = kNoColumn;
            continue;
        }
        // The list view's answer is not needed: the entry keeps its index in any case.
        if (table.listView != nullptr) {
            table.listView->InsertColumn(shownCount, entry.header, entry.width, entry.alignment);
        }
        entry.listColumn = shownCount++;
    }
    if (!IsUsableOrder(order, shownCount)) {
        for (int i = 0; i < kCatalogueColumnCount; ++i) order[i] = i;
    }
    if (table.listView != nullptr) table.listView->SetColumnOrder(shownCount, order);
    return shownCount;
}

int CatalogueColumnOf(const ColumnTable& table, std::int32_t listColumn) {
    if (listColumn == kNoColumn) return -1;
    for (int i = 0; i < kCatalogueColumnCount; ++i) {
        if (table.entries[i].listColumn == listColumn) return i;
    }
    return -1;
}

std::int32_t ListColumnOf(const ColumnTable& table, int catalogueColumn) {
    if (catalogueColumn < 0 || catalogueColumn >= kCatalogueColumnCount) return kNoColumn;
    return table.entries[catalogueColumn].listColumn;
}
