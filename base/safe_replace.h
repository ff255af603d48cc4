// Replacing a file by a finished new one on a system whose one-step replace can fail half-way
// (Windows): the old file is set aside under a backup name of our own, so that after any failure
// it is known where each copy is, and the only remaining copy of anything is never removed.
#pragma once

#include "base/output_file.h"

// How the system's one-step replace ended.
enum class SwapResult {
    Done,
    Unsupported,  // the file system offers no such replace, and nothing was changed
    Failed,       // anything else: which file is where must be looked at
};

// The file operations a replace takes, so that every branch can be tried with a recording fake.
class ReplaceSteps {
public:
    virtual ~ReplaceSteps() = default;
    // Puts `replacement` in the place of `target`, handing on the target's attributes, security
    // and streams, and leaves the old target under `backup`.
    virtual SwapResult Swap(const PathChar* target, const PathChar* replacement,
                            const PathChar* backup) = 0;
    // Renames `from` to `to`; over an existing `to` only when `overwrite` is set.
    virtual bool Move(const PathChar* from, const PathChar* to, bool overwrite) = 0;
    virtual bool Exists(const PathChar* path) = 0;
    virtual void Remove(const PathChar* path) = 0;
};

// Puts the finished file `from` in the place of `to`. A plain move is used only for a new file,
// and where the file system has no one-step replace (it loses the old file's security).
ReplaceOutcome ReplaceKeepingACopy(const PathChar* from, const PathChar* to, ReplaceSteps& steps);
