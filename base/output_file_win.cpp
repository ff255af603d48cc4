// The output writer's file operations on Windows, through the wide (UTF-16) file functions.
#include <windows.h>
#include <winioctl.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/link_record.h"
#include "base/output_file.h"
#include "base/safe_replace.h"

namespace {

// The attributes a replaced file hands on to the file that takes its place. Read-only never
// comes to that (such a file is refused), and the archive bit is set anyway on a changed file.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The largest piece handed to one WriteFile call.
constexpr std::size_t kMaxWritePiece = 0x10000000;

// More links in one chain than this is taken for a loop.
constexpr int kMaxLinkHops = 40;

// Room for any reparse point's data.
constexpr std::size_t kReparseBufferSize = 16 * 1024;

// Prefixes of the path forms that reach past MAX_PATH, and the object-manager form that a
// link's substitute name has.
constexpr wchar_t kLongPrefix[] = L"\\\\?\\";
constexpr wchar_t kLongUncPrefix[] = L"\\\\?\\UNC\\";
constexpr wchar_t kDevicePrefix[] = L"\\\\.\\";
constexpr wchar_t kObjectPrefix[] = L"\\??\\";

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

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

// The path of the file that `file` finally is, every symbolic link followed, in the long form;
// empty when the system cannot say.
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

// `path` made absolute in the long form (\\?\C:\... or \\?\UNC\server\...), which reaches past
// MAX_PATH; empty when it cannot be made. Only ever tried after the path as given failed: in the
// long form a device name such as NUL is a plain file name.
PathString LongPath(const wchar_t* path) {
    std::wstring full(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length =
            GetFullPathNameW(path, static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return {};
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    if (StartsWith(full, kLongPrefix) || StartsWith(full, kDevicePrefix)) return full;
    if (StartsWith(full, L"\\\\")) return kLongUncPrefix + full.substr(2);
    return kLongPrefix + full;
}

// What the symbolic link `link` names, as a path (a relative one made relative to the link's
// folder). False for anything but a readable symbolic link.
bool ReadLink(const std::wstring& link, std::wstring& named) {
    HANDLE handle = CreateFileW(
        link.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    std::vector<unsigned char> data(kReparseBufferSize);
    DWORD size = 0;
    const bool read = DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                                      static_cast<DWORD>(data.size()), &size, nullptr) != FALSE;
    CloseHandle(handle);
    SymbolicLinkRecord record;
    if (!read || !DecodeSymbolicLink(data.data(), size, record)) return false;
    const std::wstring text(record.target.begin(), record.target.end());
    if (record.relative) {
        const std::wstring::size_type slash = link.find_last_of(L"\\/");
        named = slash == std::wstring::npos ? text : link.substr(0, slash + 1) + text;
    } else if (StartsWith(text, kObjectPrefix)) {
        named = kLongPrefix + text.substr(std::wcslen(kObjectPrefix));
    } else {
        named = text;
    }
    return true;
}

// The name a path that opens nothing finally stands for: each symbolic link in turn replaced
// by what it names, up to a name where nothing is. False for a loop, a link that cannot be read,
// or a name where something is after all.
bool MissingFinalName(const std::wstring& path, std::wstring& name) {
    name = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND;
        }
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
        std::wstring named;
        if (!ReadLink(name, named)) return false;
        name = named;
    }
    return false;
}

// A failed open that may only mean the path is too long for its short form.
bool MayBeTooLong(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_FILENAME_EXCED_RANGE || error == ERROR_INVALID_NAME;
}

HANDLE OpenExisting(const wchar_t* path) {
    // The sharing of the C library's own "w" open: a file that another program holds without
    // sharing its writes (or a folder) is refused.
    return CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The system's file calls behind a replace.
class WindowsReplaceSteps : public ReplaceSteps {
public:
    SwapResult Swap(const wchar_t* target, const wchar_t* replacement,
                    const wchar_t* backup) override {
        if (ReplaceFileW(target, replacement, backup, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                         nullptr) != FALSE) {
            return SwapResult::Done;
        }
        switch (GetLastError()) {
            case ERROR_NOT_SUPPORTED:
            case ERROR_INVALID_FUNCTION:
            case ERROR_CALL_NOT_IMPLEMENTED:
                return SwapResult::Unsupported;
            default:
                return SwapResult::Failed;
        }
    }
    bool Move(const wchar_t* from, const wchar_t* to, bool overwrite) override {
        const DWORD flags = MOVEFILE_WRITE_THROUGH | (overwrite ? MOVEFILE_REPLACE_EXISTING : 0);
        return MoveFileExW(from, to, flags) != FALSE;
    }
    bool Exists(const wchar_t* path) override {
        if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) return true;
        // Anything but a plain "not there" (no access, say) counts as there: it is not taken.
        const DWORD error = GetLastError();
        return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    }
    void Remove(const wchar_t* path) override { DeleteFileW(path); }
};

class WindowsFileSystem : public OutputFileSystem {
public:
    OutputTarget OpenTarget(const wchar_t* path) override {
        OutputTarget target;
        std::wstring name = path;
        HANDLE file = OpenExisting(name.c_str());
        if (file == INVALID_HANDLE_VALUE && MayBeTooLong(GetLastError())) {
            const std::wstring longName = LongPath(path);
            if (!longName.empty() && longName != name) {
                name = longName;
                file = OpenExisting(name.c_str());
            }
        }
        if (file == INVALID_HANDLE_VALUE) {
            // Nothing there, or a link that names nothing: the file to make is the one the
            // links name, so that the links stay links.
            if (GetLastError() == ERROR_FILE_NOT_FOUND && MissingFinalName(name, target.path)) {
                target.kind = OutputTargetKind::Missing;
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
            if (target.path.empty()) target.path = name;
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

    ReplaceOutcome Replace(const wchar_t* from, const wchar_t* to) override {
        const DWORD old = GetFileAttributesW(to);
        const DWORD fresh = GetFileAttributesW(from);
        // ReplaceFileW keeps the old file's security, creation time and streams on Windows;
        // Wine's keeps none of its attributes, so those are handed on here first.
        if (old != INVALID_FILE_ATTRIBUTES && fresh != INVALID_FILE_ATTRIBUTES &&
            (old & kKeptAttributes) != 0) {
            SetFileAttributesW(from, fresh | (old & kKeptAttributes));
        }
        WindowsReplaceSteps steps;
        return ReplaceKeepingACopy(from, to, steps);
    }

    void Remove(const wchar_t* path) override { DeleteFileW(path); }
};

}  // namespace

OutputFileSystem& SystemFileSystem() {
    static WindowsFileSystem files;
    return files;
}
