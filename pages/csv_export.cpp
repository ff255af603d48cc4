#include "pages/csv_export.h"

#include <cstring>

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The length of `text` cut to at most `limit` bytes without splitting a two-byte character.
std::size_t CutAtCharacter(const std::string& text, std::size_t limit) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t step =
            (IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size()) ? 2 : 1;
        if (at + step > limit) break;
        at += step;
    }
    return at;
}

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
        AppendCsvField(line, text.data(), CutAtCharacter(text, kCsvHeaderBytes));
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
    // A target that cannot be written is reported before anything is created, as it was when
    // the export opened the target itself.
    if (!files.CanReplace(path)) return ResultCode::OutputOpenFailed;

    // A fresh temporary name beside the target, so the final move stays on one volume.
    PathString temporary;
    std::unique_ptr<OutputFile> out;
    for (int attempt = 0; attempt < 100 && out == nullptr; ++attempt) {
        temporary = path;
        const std::string suffix = ".~" + std::to_string(attempt) + ".tmp";
        temporary.append(suffix.begin(), suffix.end());
        out = files.CreateNew(temporary.c_str());
    }
    if (out == nullptr) return ResultCode::OutputOpenFailed;

    ResultCode result = WriteCsv(list, *out);
    out.reset();  // closed (and, after a failure, abandoned) before it is moved or removed
    if (result == ResultCode::Success && !files.Replace(temporary.c_str(), path)) {
        result = ResultCode::OutputWriteFailed;
    }
    if (result != ResultCode::Success) files.Remove(temporary.c_str());
    return result;
}

#ifndef _WIN32

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

class PosixOutputFile : public OutputFile {
public:
    explicit PosixOutputFile(int fd) : fd_(fd) {}
    ~PosixOutputFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    PosixOutputFile(const PosixOutputFile&) = delete;
    PosixOutputFile& operator=(const PosixOutputFile&) = delete;

    bool Write(const char* data, std::size_t size) override {
        while (size > 0) {
            const ssize_t written = ::write(fd_, data, size);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

    bool Finish() override {
        // The data must be on the device before the file replaces the old one.
        const bool synced = ::fsync(fd_) == 0;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return synced && closed;
    }

private:
    int fd_;
};

class PosixFileSystem : public OutputFileSystem {
public:
    bool CanReplace(const char* path) override {
        // Non-blocking, so that a pipe without a reader fails instead of hanging.
        const int fd = ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        return errno == ENOENT;
    }

    std::unique_ptr<OutputFile> CreateNew(const char* path) override {
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return nullptr;
        return std::make_unique<PosixOutputFile>(fd);
    }

    bool Replace(const char* from, const char* to) override { return std::rename(from, to) == 0; }

    void Remove(const char* path) override { std::remove(path); }
};

}  // namespace

OutputFileSystem& SystemFileSystem() {
    static PosixFileSystem files;
    return files;
}

#endif
