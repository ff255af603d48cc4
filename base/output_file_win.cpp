// The output writer's file operations on Windows, through the wide (UTF-16) file functions.
#include <windows.h>

#include <string>

#include "base/output_file.h"

namespace {

// The attributes a replaced file hands on to the file that takes its place. Read-only never
// comes to that (such a file is refused), and the archive bit is set anyway on a changed file.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The largest piece handed to one WriteFile call.
constexpr std::size_t kMaxWritePiece = 0x10000000;

class WindowsOutputFile : public OutputFile {
public:
    // `flush`: push to the device on Finish. A device or a pipe has nothing to push (NUL and
    // the console refuse FlushFileBuffers), so it is only closed.
    WindowsOutputFile(HANDLE file, bool flush) : file_(file), flush_(flush) {}
    ~WindowsOutputFile() override {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    }
    WindowsOutputFile(const WindowsOutputFile&) = delete;
    WindowsOutputFile& operator=(const WindowsOutputFile&) = delete;

    bool Write(const char* data, std::size_t size) override {
        while (size > 0) {
            const DWORD piece = static_cast<DWORD>(size > kMaxWritePiece ? kMaxWritePiece : size);
            DWORD written = 0;
            if (!WriteFile(file_, data, piece, &written, nullptr) || written == 0) return false;
            data += written;
            size -= written;
        }
        return true;
    }

    bool Finish() override {
        // The data must be on the device before the file replaces the old one.
        const bool flushed = !flush_ || FlushFileBuffers(file_) != FALSE;
        const bool closed = CloseHandle(file_) != FALSE;
        file_ = INVALID_HANDLE_VALUE;
        return flushed && closed;
    }

private:
    HANDLE file_;
    bool flush_;
};

// The path of the file that `file` finally is, every symbolic link followed; empty when the
// system cannot say.
PathString FinalPath(HANDLE file) {
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length =
            GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);  // too small: `length` is the size needed
    }
    return {};
}

class WindowsFileSystem : public OutputFileSystem {
public:
    OutputTarget OpenTarget(const wchar_t* path) override {
        OutputTarget target;
        // The sharing of the C library's own "w" open: a file that another program holds
        // without sharing its writes (or a folder) is refused.
        HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_NOT_FOUND) {
                target.kind = OutputTargetKind::Missing;
                target.path = path;
            }
            return target;
        }
        // What the system opened decides, not the name: NUL, CON, "nul.csv" (where Windows
        // still takes a device name with any extension for the device) and pipes are written
        // where they are.
        const DWORD type = GetFileType(file);
        if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) {
            target.kind = OutputTargetKind::Direct;
            target.direct = std::make_unique<WindowsOutputFile>(file, false);
            return target;
        }
        BY_HANDLE_FILE_INFORMATION information;
        const bool regular =
            type == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information) != FALSE &&
            (information.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ==
                0;
        if (regular) {
            target.path = FinalPath(file);
            if (target.path.empty()) target.path = path;
            target.kind = OutputTargetKind::RegularFile;
        }
        CloseHandle(file);
        return target;
    }

    std::unique_ptr<OutputFile> CreateNew(const wchar_t* path, const wchar_t*) override {
        // The replaced file's attributes and security are handed on when it is replaced.
        HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return nullptr;
        // A name that the system takes for a device is no file to move anywhere.
        if (GetFileType(file) != FILE_TYPE_DISK) {
            CloseHandle(file);
            return nullptr;
        }
        return std::make_unique<WindowsOutputFile>(file, true);
    }

    bool Replace(const wchar_t* from, const wchar_t* to) override {
        const DWORD old = GetFileAttributesW(to);
        if (old != INVALID_FILE_ATTRIBUTES) {
            // ReplaceFileW keeps the old file's security, creation time and streams on Windows;
            // Wine's keeps none of its attributes, so those are handed on here first.
            const DWORD fresh = GetFileAttributesW(from);
            if (fresh != INVALID_FILE_ATTRIBUTES && (old & kKeptAttributes) != 0) {
                SetFileAttributesW(from, fresh | (old & kKeptAttributes));
            }
            if (ReplaceFileW(to, from, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                             nullptr) != FALSE) {
                return true;
            }
            // The old file is held open: it stays, and so does the failure.
            if (GetLastError() == ERROR_UNABLE_TO_REMOVE_REPLACED) return false;
        }
        // A new file, or a replace the file system does not offer (Wine's refuses relative
        // paths): a plain move over the old name.
        return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    }

    void Remove(const wchar_t* path) override { DeleteFileW(path); }
};

}  // namespace

OutputFileSystem& SystemFileSystem() {
    static WindowsFileSystem files;
    return files;
}
