// Each page's table of the catalogue columns: what it shows, under which list-view column index.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "horses/horse_row.h"
#include "presentation/column_catalogue.h"

// Stands for "no column": a catalogue column that the page does not show, an empty sort key.
constexpr std::int32_t kNoColumn = 9999;

// The column side of a page's list view. The window layer implements it over the list control;
// the table only inserts columns and hands on their display order.
class ColumnListView {
public:
    virtual ~ColumnListView() = default;
    // Inserts a column at list position `position` with its header, width in pixels and format.
    virtual void InsertColumn(std::int32_t position, const char* header, std::int32_t width,
                              std::int32_t alignment) = 0;
    // Sets the display order: order[p] is the list-view column shown at display position p.
    virtual void SetColumnOrder(std::int32_t count, const std::int32_t* order) = 0;
};

struct ColumnEntry {
    std::int32_t listColumn;  // list-view column index on this page, kNoColumn when not shown
    const char* header;       // code page 932, constant
    CategoryMask categories;  // the pages that show the column
    std::int16_t width;       // pixels
    std::int32_t alignment;   // ColumnAlignment
};

// One page's catalogue: entry i describes catalogue column i. The list view is not owned.
struct ColumnTable {
    explicit ColumnTable(ColumnListView* view = nullptr) : listView(view) {}

    ColumnEntry& Entry(CatalogueColumn column) { return entries[IndexOf(column)]; }
    const ColumnEntry& Entry(CatalogueColumn column) const { return entries[IndexOf(column)]; }

    ColumnListView* listView;
    ColumnEntry entries[kCatalogueColumnCount] = {};
    // The reverse of entries[].listColumn, kept with it: for list-view column n, one more than
    // the catalogue index of the entry shown there, 0 where none is. Cells look it up per draw.
    std::uint8_t catalogueAtList[kCatalogueColumnCount] = {};
    static_assert(kCatalogueColumnCount < 0xFF, "a catalogue index and one more fit a byte");
};

// A display order: list-view column indices by display position.
using ColumnOrder = std::int32_t[kCatalogueColumnCount];

// The display order with no column moved: 0, 1, ..., 52.
constexpr std::array<std::int32_t, kCatalogueColumnCount> CatalogueOrder() {
    std::array<std::int32_t, kCatalogueColumnCount> order{};
    for (int i = 0; i < kCatalogueColumnCount; ++i) order[static_cast<std::size_t>(i)] = i;
    return order;
}
inline void SetCatalogueOrder(std::int32_t order[kCatalogueColumnCount]) {
    for (int i = 0; i < kCatalogueColumnCount; ++i) order[i] = i;
}

// Writes the catalogue defaults for a page of `category` into all 53 entries; every listColumn
// becomes kNoColumn. The price column's header depends on the category. listView is left alone.
void SetUpColumnTable(ColumnTable& table, HorseCategory category);

// Inserts the columns that `category` shows into the list view, numbering them 0, 1, ... in
// catalogue order, then hands the first k values of `order` (53 list-view column indices by
// display position) to the list view as its display order. An order that is not usable is
// replaced, in `order` itself, by the identity 0..52. Returns k, the number of columns shown.
std::int32_t InsertColumns(ColumnTable& table, HorseCategory category,
                           std::int32_t order[kCatalogueColumnCount]);

// Keeps the catalogue defaults and the catalogue order.
struct CatalogueLayout {
    void operator()(ColumnTable&, ColumnOrder&) const {}
};

// Builds a page's column table into its list view (table.listView, which may be null): the
// catalogue defaults, then `saved` may write saved widths over them and a saved display order
// over the identity order, then the columns are inserted. Returns the number of columns shown.
template <class SavedLayout = CatalogueLayout>
std::int32_t BuildPageColumns(ColumnTable& table, HorseCategory category,
                              SavedLayout&& saved = {}) {
    SetUpColumnTable(table, category);
    ColumnOrder order;
    SetCatalogueOrder(order);
    saved(table, order);
    return InsertColumns(table, category, order);
}

// The catalogue column that the page shows as list-view column `listColumn`, or none when no
// entry holds that index. Inline: every cell a list draws looks its column up here.
inline std::optional<CatalogueColumn> CatalogueColumnOf(const ColumnTable& table,
                                                        std::int32_t listColumn) {
    if (listColumn < 0 || listColumn >= kCatalogueColumnCount) return std::nullopt;
    const int oneMore = table.catalogueAtList[listColumn];
    if (oneMore == 0) return std::nullopt;
    return static_cast<CatalogueColumn>(oneMore - 1);
}

// The header of list-view column `listColumn`, "" when the page shows no column there.
const char* ListColumnHeader(const ColumnTable& table, std::int32_t listColumn);

// How many list-view columns the page shows: they are numbered 0, 1, ... without a gap.
std::int32_t ShownColumnCount(const ColumnTable& table);

// The list-view column index of `column`, kNoColumn when the page does not show it or the value
// lies outside the catalogue.
std::int32_t ListColumnOf(const ColumnTable& table, CatalogueColumn column);
