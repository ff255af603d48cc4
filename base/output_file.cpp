// The output writer's one decision: replace a regular file through a temporary file beside it,
// or write any other target directly.
#include "base/output_file.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace {

// How many temporary names beside the target are tried before giving up. Each is random, so
// only another output made at the same moment (or a folder full of them) can take one.
constexpr int kTemporaryNameAttempts = 100;

// Removes the temporary file when the write ends in any way other than its taking the target's
// place: a failed write, a failed replace, or an exception out of the content.
class TemporaryFile {
public:
    TemporaryFile(OutputFileSystem& files, PathString path)
        : files_(files), path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!kept_) files_.Remove(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const PathChar* Path() const { return path_.c_str(); }
    void Keep() { kept_ = true; }

private:
    OutputFileSystem& files_;
    PathString path_;
    bool kept_ = false;
};

// A fresh temporary file beside `target`, so that the final move stays on one volume. A name
// that is taken (by another output, or by a file of the user's) is never touched.
std::unique_ptr<OutputFile> CreateTemporary(const PathString& target, const PathChar* replacing,
                                            OutputFileSystem& files, PathString& temporary) {
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporary = SiblingName(target, "tmp");
        std::unique_ptr<OutputFile> out = files.CreateNew(temporary.c_str(), replacing);
        if (out != nullptr) return out;
    }
    return nullptr;
}

}  // namespace

PathString SiblingName(const PathString& target, const char* extension) {
    std::random_device random;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".~%08x.%s", static_cast<unsigned>(random()), extension);
    PathString name = target;
    for (const char* c = suffix; *c != 0; ++c) name.push_back(static_cast<PathChar>(*c));
    return name;
}

OutputStatus WriteOutputFile(const PathChar* path, const OutputContent& content,
                             OutputFileSystem& files) {
    if (path == nullptr || path[0] == 0) return OutputStatus::OpenFailed;
    OutputTarget target = files.OpenTarget(path);
    switch (target.kind) {
        case OutputTargetKind::Refused:
            return OutputStatus::OpenFailed;
        case OutputTargetKind::Direct:
            // A failed write is reported; the target itself is never removed.
            return content(*target.direct) ? OutputStatus::Written : OutputStatus::WriteFailed;
        case OutputTargetKind::Missing:
        case OutputTargetKind::RegularFile:
            break;
    }

    const PathChar* replacing =
        target.kind == OutputTargetKind::RegularFile ? target.path.c_str() : nullptr;
    PathString name;
    std::unique_ptr<OutputFile> out = CreateTemporary(target.path, replacing, files, name);
    if (out == nullptr) return OutputStatus::OpenFailed;
    TemporaryFile temporary(files, std::move(name));

    const bool written = content(*out);
    out.reset();  // closed (and, after a failure, abandoned) before it is moved or removed
    if (!written) return OutputStatus::WriteFailed;
    switch (files.Replace(temporary.Path(), target.path.c_str())) {
        case ReplaceOutcome::Replaced:
            temporary.Keep();  // it is the target now
            return OutputStatus::Written;
        case ReplaceOutcome::KeptTemporary:
            temporary.Keep();  // it may be the only copy of anything
            break;
        case ReplaceOutcome::NotReplaced:
            break;
    }
    return OutputStatus::WriteFailed;
}
