// The export's file operations on Windows, through the wide (UTF-16) file functions.
#include <windows.h>

#include "pages/csv_export.h"

namespace {

class WindowsOutputFile : public OutputFile {
public:
    explicit WindowsOutputFile(HANDLE file) : file_(file) {}
    ~WindowsOutputFile() override {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    }
    WindowsOutputFile(const WindowsOutputFile&) = delete;
    WindowsOutputFile& operator=(const WindowsOutputFile&) = delete;

    bool Write(const char* data, std::size_t size) override {
        while (size > 0) {
            const DWORD piece = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
            DWORD written = 0;
            if (!WriteFile(file_, data, piece, &written, nullptr) || written == 0) return false;
            data += written;
            size -= written;
        }
        return true;
    }

    bool Finish() override {
        // The data must be on the device before the file replaces the old one.
        const bool flushed = FlushFileBuffers(file_) != FALSE;
        const bool closed = CloseHandle(file_) != FALSE;
        file_ = INVALID_HANDLE_VALUE;
        return flushed && closed;
    }

private:
    HANDLE file_;
};

class WindowsFileSystem : public OutputFileSystem {
public:
    bool CanReplace(const wchar_t* path) override {
        // The sharing of the C library's own "w" open: a file that another program holds
        // without sharing its writes (or a read-only file, or a folder) is refused.
        HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return true;
        }
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND;
    }

    std::unique_ptr<OutputFile> CreateNew(const wchar_t* path) override {
        HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return nullptr;
        return std::make_unique<WindowsOutputFile>(file);
    }

    bool Replace(const wchar_t* from, const wchar_t* to) override {
        return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    }

    void Remove(const wchar_t* path) override { DeleteFileW(path); }
};

}  // namespace

OutputFileSystem& SystemFileSystem() {
    static WindowsFileSystem files;
    return files;
}
