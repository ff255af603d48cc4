// The output writer's one decision: replace a regular file through a temporary file beside it,
// or write any other target directly.
#include "base/output_file.h"

#include <string>

namespace {

// How many temporary names beside the target are tried before giving up.
constexpr int kTemporaryNameAttempts = 100;

// A fresh temporary file beside `target`, so that the final move stays on one volume. A name
// that is taken (by another output, or by a file of the user's) is never touched.
std::unique_ptr<OutputFile> CreateTemporary(const PathString& target, const PathChar* replacing,
                                            OutputFileSystem& files, PathString& temporary) {
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporary = target;
        const std::string suffix = ".~" + std::to_string(attempt) + ".tmp";
        temporary.append(suffix.begin(), suffix.end());
        std::unique_ptr<OutputFile> out = files.CreateNew(temporary.c_str(), replacing);
        if (out != nullptr) return out;
    }
    return nullptr;
}

}  // namespace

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
    PathString temporary;
    std::unique_ptr<OutputFile> out = CreateTemporary(target.path, replacing, files, temporary);
    if (out == nullptr) return OutputStatus::OpenFailed;

    bool ok = content(*out);
    out.reset();  // closed (and, after a failure, abandoned) before it is moved or removed
    if (ok) ok = files.Replace(temporary.c_str(), target.path.c_str());
    if (!ok) files.Remove(temporary.c_str());
    return ok ? OutputStatus::Written : OutputStatus::WriteFailed;
}
