// The kept write: what the path is, the old file read whole and kept under a new backup name,
// then the new file written through the output writer; every failure undoes what was made.
#include "base/kept_file.h"

#include <cstdio>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

bool WriteAll(OutputFile& out, const std::string& text) {
    return out.Write(text.data(), text.size()) && out.Finish();
}

class SystemSteps : public KeptFileSteps {
public:
    OutputFileSystem& Files() override { return SystemFileSystem(); }

    bool ReadWhole(const PathChar* path, std::string& content) override {
        content.clear();
#ifdef _WIN32
        // CreateFileW takes the long form of a path (\\?\...) that the C library may not.
        HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        char buffer[16384];
        bool ok = true;
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
                ok = false;
                break;
            }
            if (got == 0) break;
            content.append(buffer, got);
        }
        CloseHandle(file);
        return ok;
#else
        std::FILE* file = std::fopen(path, "rb");
        if (file == nullptr) return false;
        char buffer[16384];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
        // A read that stopped on an error, not at the end, leaves the content cut.
        const bool ok = std::ferror(file) == 0 && std::feof(file) != 0;
        std::fclose(file);
        return ok;
#endif
    }
};

// Keeps `old` under the first free backup name of `file`; the name, or empty when none could be
// made (a name taken by anything, even a file nobody can read, is passed over).
PathString KeepOld(const PathString& file, const std::string& old, OutputFileSystem& files) {
    for (int n = 1; n <= kMaxBackups; ++n) {
        const PathString name = BackupName(file, n);
        std::unique_ptr<OutputFile> backup = files.CreateNew(name.c_str(), file.c_str());
        if (backup == nullptr) {
            // Taken: try the next name. Free but not creatable: the folder refuses new files.
            if (files.OpenTarget(name.c_str()).kind == OutputTargetKind::Missing) return {};
            continue;
        }
        const bool written = WriteAll(*backup, old);
        backup.reset();
        if (written) return name;
        files.Remove(name.c_str());
        return {};
    }
    return {};
}

}  // namespace

KeptFileSteps& SystemKeptFileSteps() {
    static SystemSteps steps;
    return steps;
}

PathString BackupName(const PathString& path, int n) {
    const std::string suffix = n <= 1 ? std::string(".bak") : ".bak" + std::to_string(n);
    PathString name = path;
    name.append(suffix.begin(), suffix.end());
    return name;
}

KeptWriteResult WriteKeepingOld(const PathChar* path, const std::string& text,
                                KeptFileSteps& steps) {
    OutputFileSystem& files = steps.Files();
    const auto writeNew = [&] {
        return WriteOutputFile(
                   path, [&text](OutputFile& out) { return WriteAll(out, text); }, files) ==
               OutputStatus::Written;
    };
    KeptWriteResult result;
    OutputTarget target = files.OpenTarget(path);
    switch (target.kind) {
        case OutputTargetKind::Refused:
            return result;
        case OutputTargetKind::Direct:
            // A device or a descriptor has nothing to keep and is never replaced.
            if (WriteAll(*target.direct, text)) result.outcome = KeptWrite::Written;
            return result;
        case OutputTargetKind::Missing:
            if (writeNew()) result.outcome = KeptWrite::Written;
            return result;
        case OutputTargetKind::RegularFile:
            break;
    }
    std::string old;
    if (!steps.ReadWhole(target.path.c_str(), old)) {
        result.outcome = KeptWrite::OldUnreadable;
        return result;
    }
    if (old == text) {
        result.outcome = KeptWrite::Unchanged;
        return result;
    }
    const PathString kept = KeepOld(target.path, old, files);
    if (kept.empty()) {
        result.outcome = KeptWrite::OldNotKept;
        return result;
    }
    if (!writeNew()) {
        // The old file still stands: the backup made for it goes again.
        files.Remove(kept.c_str());
        return result;
    }
    result.outcome = KeptWrite::Written;
    result.keptAs = kept;
    return result;
}

PathString ShownPath(const PathString& path) {
    const PathString longUnc = {'\\', '\\', '?', '\\', 'U', 'N', 'C', '\\'};
    const PathString longForm = {'\\', '\\', '?', '\\'};
    if (path.compare(0, longUnc.size(), longUnc) == 0) {
        return PathString{'\\', '\\'} + path.substr(longUnc.size());
    }
    if (path.compare(0, longForm.size(), longForm) == 0) return path.substr(longForm.size());
    return path;
}
