// The column side of a page's column table over the page's list control: the table inserts its
// columns and hands on their display order through it, the settings take the widths the user
// left from it, and the list control itself stays a plain view that knows nothing of pages.
#pragma once

#include <cstdint>

#include "framework/list_ctrl.h"
#include "pages/page_settings.h"
#include "presentation/column_table.h"

class ListColumnView : public ColumnListView, public ColumnWidthSource {
public:
    // The list control is not owned; it must outlive this view.
    explicit ListColumnView(const CListCtrl& list) : list_(list) {}

    void InsertColumn(std::int32_t position, const char* header, std::int32_t width,
                      std::int32_t alignment) override;
    // An order the list cannot use (not a permutation of its columns) is refused by the list,
    // and the columns stay where they are.
    void SetColumnOrder(std::int32_t count, const std::int32_t* order) override;
    std::int32_t ColumnWidth(std::int32_t listColumn) override;

private:
    const CListCtrl& list_;
};
