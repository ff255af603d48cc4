// Setting up a page's column table from the catalogue and inserting its columns.
#include "presentation/column_table.h"

#include <algorithm>
#include <iterator>

namespace {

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

void SetUpColumnTable(ColumnTable& table, HorseCategory category) {
    for (int i = 0; i < kCatalogueColumnCount; ++i) {
        const ColumnDescription& column = DescriptionOf(static_cast<CatalogueColumn>(i));
        ColumnEntry& entry = table.entries[i];
        entry.listColumn = kNoColumn;
        entry.header = column.header;
        entry.categories = column.pages;
        entry.width = column.width;
        entry.alignment = column.alignment;
    }
    std::fill(std::begin(table.catalogueAtList), std::end(table.catalogueAtList), 0);
    if (category == StallionCategory) table.Entry(CatalogueColumn::Price).header = kStudFeeHeader;
}

std::int32_t InsertColumns(ColumnTable& table, HorseCategory category,
                           std::int32_t order[kCatalogueColumnCount]) {
    std::int32_t shownCount = 0;
    std::fill(std::begin(table.catalogueAtList), std::end(table.catalogueAtList), 0);
    for (int i = 0; i < kCatalogueColumnCount; ++i) {
        ColumnEntry& entry = table.entries[i];
        if (!ShowsOn(entry.categories, category)) {
            entry.listColumn = kNoColumn;
            continue;
        }
        // The list view's answer is not needed: the entry keeps its index in any case.
        if (table.listView != nullptr) {
            table.listView->InsertColumn(shownCount, entry.header, entry.width, entry.alignment);
        }
        table.catalogueAtList[shownCount] = static_cast<std::uint8_t>(i + 1);
        entry.listColumn = shownCount++;
    }
    if (!IsUsableOrder(order, shownCount)) SetCatalogueOrder(order);
    if (table.listView != nullptr) table.listView->SetColumnOrder(shownCount, order);
    return shownCount;
}

std::int32_t ListColumnOf(const ColumnTable& table, CatalogueColumn column) {
    const int index = IndexOf(column);
    if (index < 0 || index >= kCatalogueColumnCount) return kNoColumn;
    return table.entries[index].listColumn;
}

const char* ListColumnHeader(const ColumnTable& table, std::int32_t listColumn) {
    const std::optional<CatalogueColumn> column = CatalogueColumnOf(table, listColumn);
    const char* header = column ? table.Entry(*column).header : nullptr;
    return header == nullptr ? "" : header;
}

std::int32_t ShownColumnCount(const ColumnTable& table) {
    std::int32_t count = 0;
    while (count < kCatalogueColumnCount && CatalogueColumnOf(table, count)) ++count;
    return count;
}
