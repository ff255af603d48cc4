// After a failed one-step replace, finds out which copy is where and puts the files back into
// a state where nothing is lost.
#include "base/safe_replace.h"

namespace {

// A free backup name beside `to`; attempts are few, since each name is random.
constexpr int kBackupNameAttempts = 16;

PathString FreeBackupName(const PathChar* to, ReplaceSteps& steps) {
    PathString backup;
    for (int attempt = 0; attempt < kBackupNameAttempts; ++attempt) {
        backup = SiblingName(to, "bak");
        if (!steps.Exists(backup.c_str())) return backup;
    }
    return {};
}

// The swap failed: the old file is under `to` (nothing happened), under `backup` (set aside,
// the new one not moved in), or gone (removed, the new one not moved in); or the new file stands
// under `to` already and only a later step failed.
ReplaceOutcome Recover(const PathChar* from, const PathChar* to, const PathChar* backup,
                       ReplaceSteps& steps) {
    const bool backupThere = steps.Exists(backup);
    if (steps.Exists(to)) {
        if (steps.Exists(from)) return ReplaceOutcome::NotReplaced;
        // The new output took the place; the old file is no longer needed.
        if (backupThere) steps.Remove(backup);
        return ReplaceOutcome::Replaced;
    }
    // The target's name is free: the new output goes there, or else the old file goes back.
    if (steps.Move(from, to, false)) {
        if (backupThere) steps.Remove(backup);
        return ReplaceOutcome::Replaced;
    }
    if (backupThere && steps.Move(backup, to, false)) return ReplaceOutcome::NotReplaced;
    return ReplaceOutcome::KeptTemporary;
}

}  // namespace

ReplaceOutcome ReplaceKeepingACopy(const PathChar* from, const PathChar* to, ReplaceSteps& steps) {
    // A new file: a move that never overwrites what may have appeared meanwhile.
    if (!steps.Exists(to)) {
        return steps.Move(from, to, false) ? ReplaceOutcome::Replaced : ReplaceOutcome::NotReplaced;
    }
    const PathString backup = FreeBackupName(to, steps);
    if (backup.empty()) return ReplaceOutcome::NotReplaced;
    switch (steps.Swap(to, from, backup.c_str())) {
        case SwapResult::Done:
            steps.Remove(backup.c_str());
            return ReplaceOutcome::Replaced;
        case SwapResult::Unsupported:
            return steps.Move(from, to, true) ? ReplaceOutcome::Replaced
                                              : ReplaceOutcome::NotReplaced;
        case SwapResult::Failed:
            break;
    }
    return Recover(from, to, backup.c_str(), steps);
}
