// Writing a page's list to a CSV file: a header line from the shown columns, then one line per
// row, exactly the texts the list shows, in code page 932 with CR LF after every line.
#pragma once

#include <cstddef>
#include <string>

#include "base/output_file.h"
#include "gamelink/result_code.h"

// What the export reads from a list: its column headers and the display text of its cells, both
// in list-column order (the order the columns were inserted in, not the dragged display order).
class CsvListSource {
public:
    virtual ~CsvListSource() = default;
    virtual int ColumnCount() = 0;
    virtual int RowCount() = 0;
    // The header text of list column `column`, code page 932.
    virtual void HeaderText(int column, std::string& text) = 0;
    // The text that the list shows for row `row`, list column `column`, code page 932.
    virtual void CellText(int row, int column, std::string& text) = 0;
};

// The bytes of one CSV field: a text holding a comma, a double quote, a carriage return or a line
// feed goes in double quotes with its quotes doubled, so that it stays one field; any other text
// is written unchanged.
void AppendCsvField(std::string& line, const char* text, std::size_t length);

// The extension of the files the export writes, without its dot.
inline constexpr const char kCsvExtension[] = "csv";

// A header text is taken as the list would hand it over in a 32-byte buffer: at most 31 bytes,
// cut before a two-byte character that would not fit whole.
constexpr std::size_t kCsvHeaderBytes = 31;

// Writes the whole list to `out`: the header line, then every row, each line ended by CR LF.
// Success, or OutputWriteFailed at the first write that did not go through.
ResultCode WriteCsv(CsvListSource& list, OutputFile& out);

// Exports `list` to the file `path` through the output writer (WriteOutputFile): a file is
// replaced only once the whole text was written, so a failed export leaves an existing file as
// it was and no partial file behind; a device or a pipe is written directly.
// NoOutputPath: `path` is null or empty. OutputOpenFailed: `path` cannot be written, or no
// file can be created beside it. OutputWriteFailed: a write, the final flush or the
// replacement failed.
ResultCode ExportListToCsv(CsvListSource& list, const PathChar* path,
                           OutputFileSystem& files = SystemFileSystem());
