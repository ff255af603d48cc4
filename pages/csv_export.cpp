// The CSV writer: fields quoted only where they need it, lines handed on in large pieces, and the
// export to a path through the output writer.
#include "pages/csv_export.h"

#include <cstring>

#include "base/text.h"

namespace {

// Collects lines and hands them to the file in large pieces; remembers the first failure.
class LineWriter {
public:
    explicit LineWriter(OutputFile& out) : out_(out) { pending_.reserve(kBlock + 1024); }

    void EndLine(std::string& line) {
        line += "\r\n";
        pending_ += line;
        line.clear();
        if (pending_.size() >= kBlock) Flush();
    }

    bool Flush() {
        if (ok_ && !pending_.empty()) ok_ = out_.Write(pending_.data(), pending_.size());
        pending_.clear();
        return ok_;
    }

    bool ok() const { return ok_; }

private:
    static constexpr std::size_t kBlock = 64 * 1024;
    OutputFile& out_;
    std::string pending_;
    bool ok_ = true;
};

}  // namespace

void AppendCsvField(std::string& line, const char* text, std::size_t length) {
    // No trail byte of a two-byte character is one of these four, so a byte scan is exact.
    bool needsQuotes = false;
    for (std::size_t i = 0; i < length && !needsQuotes; ++i) {
        const char c = text[i];
        needsQuotes = c == ',' || c == '"' || c == '\r' || c == '\n';
    }
    if (!needsQuotes) {
        line.append(text, length);
        return;
    }
    line += '"';
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '"') line += '"';
        line += text[i];
    }
    line += '"';
}

ResultCode WriteCsv(CsvListSource& list, OutputFile& out) {
    const int columns = list.ColumnCount();
    const int rows = list.RowCount();
    LineWriter writer(out);
    std::string line;
    std::string text;

    for (int column = 0; column < columns; ++column) {
        text.clear();
        list.HeaderText(column, text);
        if (column > 0) line += ',';
        AppendCsvField(line, text.data(), FitWholeCharacters(text, kCsvHeaderBytes));
    }
    writer.EndLine(line);

    for (int row = 0; row < rows && writer.ok(); ++row) {
        for (int column = 0; column < columns; ++column) {
            text.clear();
            list.CellText(row, column, text);
            if (column > 0) line += ',';
            AppendCsvField(line, text.data(), text.size());
        }
        writer.EndLine(line);
    }
    if (!writer.Flush()) return ResultCode::OutputWriteFailed;
    return out.Finish() ? ResultCode::Success : ResultCode::OutputWriteFailed;
}

ResultCode ExportListToCsv(CsvListSource& list, const PathChar* path, OutputFileSystem& files) {
    if (path == nullptr || path[0] == 0) return ResultCode::NoOutputPath;
    const OutputStatus status = WriteOutputFile(
        path, [&list](OutputFile& out) { return WriteCsv(list, out) == ResultCode::Success; },
        files);
    switch (status) {
        case OutputStatus::Written:
            return ResultCode::Success;
        case OutputStatus::OpenFailed:
            return ResultCode::OutputOpenFailed;
        case OutputStatus::WriteFailed:
            break;
    }
    return ResultCode::OutputWriteFailed;
}
