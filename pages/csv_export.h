// Writing a page's list to a CSV file: a header line from the shown columns, then one line per
// row, exactly the texts the list shows, in code page 932 with CR LF after every line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "gamelink/result_code.h"

// File names are UTF-8 natively and UTF-16 on Windows, as the system's own path type has them.
using PathChar = std::filesystem::path::value_type;
using PathString = std::filesystem::path::string_type;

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

// An output file being written. Whatever is not finished is thrown away when it is destroyed.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    // False when not every byte was written (a full disk, a lost device).
    virtual bool Write(const char* data, std::size_t size) = 0;
    // Pushes everything to the device and closes the file. False when that failed.
    virtual bool Finish() = 0;
};

// The few file operations the export needs, so that failures of the device can be tested.
class OutputFileSystem {
public:
    virtual ~OutputFileSystem() = default;
    // False when `path` names an existing file that cannot be opened for writing (read-only,
    // locked, a folder). A path that does not exist yet passes.
    virtual bool CanReplace(const PathChar* path) = 0;
    // Creates `path` as a new, empty file; null when it exists already or cannot be created.
    virtual std::unique_ptr<OutputFile> CreateNew(const PathChar* path) = 0;
    // Moves `from` over `to` in one step, replacing `to` if it exists.
    virtual bool Replace(const PathChar* from, const PathChar* to) = 0;
    virtual void Remove(const PathChar* path) = 0;
};

// The machine's own file system.
OutputFileSystem& SystemFileSystem();

// The bytes of one CSV field: a text holding a comma, a double quote, a carriage return or a line
// feed goes in double quotes with its quotes doubled, so that it stays one field; any other text
// is written unchanged.
void AppendCsvField(std::string& line, const char* text, std::size_t length);

// A header text is taken as the list would hand it over in a 32-byte buffer: at most 31 bytes,
// cut before a two-byte character that would not fit whole.
constexpr std::size_t kCsvHeaderBytes = 31;

// Writes the whole list to `out`: the header line, then every row, each line ended by CR LF.
// Success, or OutputWriteFailed at the first write that did not go through.
ResultCode WriteCsv(CsvListSource& list, OutputFile& out);

// Exports `list` to the file `path`. The text goes to a new temporary file beside `path`, which
// replaces `path` only once everything was written, so a failed export leaves an existing file
// as it was and no partial file behind.
// NoOutputPath: `path` is null or empty. OutputOpenFailed: `path` exists and cannot be
// written, or no file can be created beside it. OutputWriteFailed: a write, the final flush or
// the replacement failed.
ResultCode ExportListToCsv(CsvListSource& list, const PathChar* path,
                           OutputFileSystem& files = SystemFileSystem());
