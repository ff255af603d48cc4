// A page's rows as the CSV writer's source: the shown columns' headers and each cell as the list
// formats it; written to an output or exported to a file.
#include "pages/list_export.h"

#include "base/text.h"
#include "presentation/cell_format.h"

namespace {

// Larger than any cell text: the longest field, the female line name, has 52 bytes.
constexpr std::int32_t kCellBufferBytes = 260;

}  // namespace

RowListSource::RowListSource(const HorseRow* rows, std::int32_t rowCount, HorseCategory category,
                             const ColumnTable& table)
    : rows_(rows),
      rowCount_(rows == nullptr || rowCount < 0 ? 0 : rowCount),
      category_(category),
      table_(table),
      columnCount_(ShownColumnCount(table)) {}

void RowListSource::HeaderText(int column, std::string& text) {
    text.assign(ListColumnHeader(table_, column));
}

void RowListSource::CellText(int row, int column, std::string& text) {
    text.clear();
    if (row < 0 || row >= rowCount_) return;
    RowCellText(rows_[row], category_, table_, column, text);
}

void RowCellText(const HorseRow& row, HorseCategory category, const ColumnTable& table, int column,
                 std::string& text) {
    char buffer[kCellBufferBytes];
    FormatCell(table, row, category, column, buffer, kCellBufferBytes);
    text.assign(buffer, BoundedLength(buffer, sizeof buffer));
}

ResultCode WriteRowsCsv(const HorseRow* rows, std::int32_t rowCount, HorseCategory category,
                        const ColumnTable& table, OutputFile& out) {
    RowListSource list(rows, rowCount, category, table);
    return WriteCsv(list, out);
}

ResultCode ExportRowsToCsv(const HorseRow* rows, std::int32_t rowCount, HorseCategory category,
                           const ColumnTable& table, const PathChar* path,
                           OutputFileSystem& files) {
    RowListSource list(rows, rowCount, category, table);
    return ExportListToCsv(list, path, files);
}
