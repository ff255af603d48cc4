// What a page starts with and what it hands back when the main window closes: the list font
// size, the states of its filter boxes, the widths and the order of its columns. The main window
// reads them from the settings file and writes them back; a page only applies and reports them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pages/page_filter.h"
#include "presentation/column_table.h"

// The list font size, in tenths of a point, when nothing is stored.
constexpr std::int32_t kDefaultFontSize = 100;

// A page's start state. As constructed it is a first run's: a 10-point list font, every box
// clear, the catalogue's widths in catalogue order.
struct PageStartState {
    std::int32_t fontSize = kDefaultFontSize;  // tenths of a point
    // checkBoxes[n - 1]: the stored state of box IDC_CHKn (key "CHKn"); only 1 checks it.
    std::int32_t checkBoxes[kFilterBoxCount] = {};
    // Catalogue columns 0 to widthCount - 1 take the stored widths; the rest keep the catalogue's.
    std::int32_t widthCount = 0;
    std::int16_t widths[kCatalogueColumnCount] = {};
    // The stored display order: list-view column indices by display position.
    std::array<std::int32_t, kCatalogueColumnCount> order = CatalogueOrder();
};

// Writes the stored widths of `start` over the entries of `table`, which holds the catalogue's
// defaults; a count outside 0 to 53 is held to that range.
void ApplyStoredWidths(const PageStartState& start, ColumnTable& table);

// What a page hands back when the main window closes.
struct PageSettings {
    // checkBoxes[n - 1]: the state of box IDC_CHKn, 1 checked; the settings leave out the boxes
    // the page does not have.
    std::int32_t checkBoxes[kFilterBoxCount] = {};
    // The page's columns, their widths already captured from the list view.
    const ColumnTable* columns = nullptr;
    // The list view's display order for its k columns, followed by k, k + 1, ..., 52.
    std::int32_t order[kCatalogueColumnCount] = {};
};

// The width side of a page's list view, for taking the widths the user left.
class ColumnWidthSource {
public:
    virtual ~ColumnWidthSource() = default;
    virtual std::int32_t ColumnWidth(std::int32_t listColumn) = 0;
};

// Copies the current width of every shown column (cut to 16 bits) into its entry; hidden
// columns keep the width they had. Nothing happens when `table` is null.
void CaptureColumnWidths(ColumnTable* table, ColumnWidthSource& list);
