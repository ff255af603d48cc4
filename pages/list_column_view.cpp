// The page's column table over its list control.
#include "pages/list_column_view.h"

#include <vector>

void ListColumnView::InsertColumn(std::int32_t position, const char* header, std::int32_t width,
                                  std::int32_t alignment) {
    // The table keeps its own numbering; the list's answer is not needed.
    list_.InsertColumn(position, header, width, alignment);
}

void ListColumnView::SetColumnOrder(std::int32_t count, const std::int32_t* order) {
    if (order == nullptr || count <= 0) return;
    const std::vector<int> copy(order, order + count);
    list_.SetColumnOrderArray(count, copy.data());
}

std::int32_t ListColumnView::ColumnWidth(std::int32_t listColumn) {
    return list_.GetColumnWidth(listColumn);
}
