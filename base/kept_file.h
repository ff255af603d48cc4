// Writing a small file where the player may already have one, so that nothing the player had is
// ever lost: the old file is first kept under the first free backup name (NAME.bak, NAME.bak2,
// NAME.bak3, ...), never over an older backup; then the new one is written whole. Whatever fails
// leaves the disk as it was.
#pragma once

#include <string>

#include "base/output_file.h"

enum class KeptWrite {
    Written,        // the new file stands; an old one is kept under `keptAs`
    Unchanged,      // the file there already holds exactly the new text: nothing was written
    OldUnreadable,  // the file there cannot be read whole, so it cannot be kept: nothing written
    OldNotKept,     // no backup of the file there could be made: nothing was written
    NotWritten,     // the new file could not be written: nothing was changed
};

struct KeptWriteResult {
    KeptWrite outcome = KeptWrite::NotWritten;
    // Written over an old file: the backup that holds it (beside the file the path finally
    // names, in the system's own form of that path); empty otherwise.
    PathString keptAs;
};

// The steps of a kept write beyond the output writer's, so that a test can make each one fail.
class KeptFileSteps {
public:
    virtual ~KeptFileSteps() = default;
    // The files the backup and the new file are written through.
    virtual OutputFileSystem& Files() = 0;
    // Reads the regular file `path` whole; false when it cannot be opened or read to its end.
    virtual bool ReadWhole(const PathChar* path, std::string& content) = 0;
};

// The machine's own.
KeptFileSteps& SystemKeptFileSteps();

// Backups past this many are not looked for: the write is refused instead.
inline constexpr int kMaxBackups = 999;

// The name of backup number `n` (1 and up) of `path`: NAME.bak, then NAME.bak2, NAME.bak3, ...
PathString BackupName(const PathString& path, int n);

// Writes `text` to `path`. A regular file there is read whole first and, unless it already holds
// `text`, kept under the first backup name that is free (created anew, never replacing a file);
// then the new file replaces it through the output writer. A device or a descriptor is written
// where it is, with nothing to keep; a missing file is made.
KeptWriteResult WriteKeepingOld(const PathChar* path, const std::string& text,
                                KeptFileSteps& steps = SystemKeptFileSteps());

// `path` as a player reads it: without the prefix of the long form of Windows paths.
PathString ShownPath(const PathString& path);
