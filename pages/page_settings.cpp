// Applying a page's stored start state to its column table, and taking the widths it leaves.
#include "pages/page_settings.h"

#include <algorithm>

void ApplyStoredWidths(const PageStartState& start, ColumnTable& table) {
    const int count = std::clamp<std::int32_t>(start.widthCount, 0, kCatalogueColumnCount);
    for (int i = 0; i < count; ++i) table.entries[i].width = start.widths[i];
}

void CaptureColumnWidths(ColumnTable* table, ColumnWidthSource& list) {
    if (table == nullptr) return;
    for (ColumnEntry& entry : table->entries) {
        if (entry.listColumn == kNoColumn) continue;
        const auto width = static_cast<std::uint32_t>(list.ColumnWidth(entry.listColumn));
        entry.width = static_cast<std::int16_t>(static_cast<std::uint16_t>(width));
    }
}
