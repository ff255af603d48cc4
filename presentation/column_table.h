// The catalogue of the 53 list columns and each page's table of them.
#pragma once

#include <cstdint>

// Stands for "no column": a catalogue column that the page does not show, an empty sort key.
constexpr std::int32_t kNoColumn = 9999;
constexpr int kCatalogueColumnCount = 53;

// Catalogue columns that other code names directly.
constexpr int kNameColumn = 0;
constexpr int kTableIndexColumn = 49;

// The list view's column format codes.
enum ColumnAlignment : std::int32_t {
    LeftAligned = 0,
    RightAligned = 1,
};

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
    std::uint16_t categories; // HorseCategory bits of the pages that show the column
    std::int16_t width;       // pixels
    std::int32_t alignment;   // ColumnAlignment
};

// One page's catalogue: entry i describes catalogue column i. The list view is not owned.
struct ColumnTable {
    explicit ColumnTable(ColumnListView* view = nullptr) : listView(view) {}

    ColumnListView* listView;
    ColumnEntry entries[kCatalogueColumnCount] = {};
};

// Writes the catalogue defaults for a page of `category` into all 53 entries; every listColumn
// becomes kNoColumn. The header of column 44 depends on the category. listView is left alone.
void SetUpColumnTable(ColumnTable& table, std::uint16_t category);

// Inserts the columns that `category` shows into the list view, numbering them 0, 1, ... in
// catalogue order, then hands the first k values of `order` (53 list-view column indices by
// display position) to the list view as its display order. An order that is not usable is
// replaced, in `order` itself, by the identity 0..52. Returns k, the number of columns shown.
std::int32_t InsertColumns(ColumnTable& table, std::uint16_t category,
                           std::int32_t order[kCatalogueColumnCount]);

// The catalogue column that the page shows as list-view column `listColumn`, or -1 when no entry
// holds that index.
int CatalogueColumnOf(const ColumnTable& table, std::int32_t listColumn);

// The list-view column index of catalogue column `catalogueColumn`, kNoColumn when the page does
// not show it or the index is outside the catalogue.
std::int32_t ListColumnOf(const ColumnTable& table, int catalogueColumn);
