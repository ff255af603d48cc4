// A page's list as CSV: the shown columns in list-column order with their headers, and every
// row's cells as the list shows them, written through the CSV writer. The page's export and the
// command-line tool both go through here, so their files are the same bytes.
#pragma once

#include <cstdint>
#include <string>

#include "horses/horse_row.h"
#include "pages/csv_export.h"
#include "presentation/column_table.h"

// The list of a page as the CSV writer reads it: columns are the page's shown columns in
// list-column order (the catalogue order they were inserted in, not a dragged display order),
// headers are the catalogue texts, cells the texts of FormatCell. The rows are not copied.
class RowListSource : public CsvListSource {
public:
    RowListSource(const HorseRow* rows, std::int32_t rowCount, HorseCategory category,
                  const ColumnTable& table);

    int ColumnCount() override { return columnCount_; }
    int RowCount() override { return rowCount_; }
    void HeaderText(int column, std::string& text) override;
    void CellText(int row, int column, std::string& text) override;

private:
    const HorseRow* rows_;
    std::int32_t rowCount_;
    HorseCategory category_;
    const ColumnTable& table_;
    int columnCount_;
};

// The text of list column `column` of `row` on the page of `category`, as a list source gives it.
void RowCellText(const HorseRow& row, HorseCategory category, const ColumnTable& table, int column,
                 std::string& text);

// Writes the CSV of the rows (in their current order) to `out`. Success or OutputWriteFailed.
ResultCode WriteRowsCsv(const HorseRow* rows, std::int32_t rowCount, HorseCategory category,
                        const ColumnTable& table, OutputFile& out);

// Exports the rows to the file `path` with ExportListToCsv: the old file stays unless the whole
// new one was written.
ResultCode ExportRowsToCsv(const HorseRow* rows, std::int32_t rowCount, HorseCategory category,
                           const ColumnTable& table, const PathChar* path,
                           OutputFileSystem& files = SystemFileSystem());
