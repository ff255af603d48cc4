// The copied text of a page's list: header and selected rows, tab-separated, CR LF line ends.
#include "pages/list_copy.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char kCellSeparator = '\t';
constexpr const char* kLineEnd = "\r\n";

// A text with its separators and line breaks made spaces.
void AppendCell(std::string& out, const std::string& text) {
    for (const char c : text) out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

}  // namespace

std::string ListCopyText(CsvListSource& list, std::span<const int> displayOrder,
                         std::span<const int> selectedRows) {
    const int columnCount = list.ColumnCount();
    const int rowCount = list.RowCount();

    std::vector<int> rows;
    for (const int row : selectedRows)
        if (row >= 0 && row < rowCount) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) return std::string();

    std::vector<int> columns;
    for (const int column : displayOrder)
        if (column >= 0 && column < columnCount) columns.push_back(column);
    if (displayOrder.empty())
        for (int column = 0; column < columnCount; ++column) columns.push_back(column);

    std::string out;
    std::string text;
    // row -1 is the header line.
    for (int index = -1; index < static_cast<int>(rows.size()); ++index) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (i > 0) out += kCellSeparator;
            if (index < 0)
                list.HeaderText(columns[i], text);
            else
                list.CellText(rows[static_cast<std::size_t>(index)], columns[i], text);
            AppendCell(out, text);
        }
        out += kLineEnd;
    }
    return out;
}
