// Replacing a file on a system whose one-step replace can fail half-way: after every way it can
// fail, either the old file or the new output is still there, and a plain move that would lose
// the old file's security is used only where nothing else can be.
#include "base/safe_replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/sibling_names.h"

namespace fs = std::filesystem;

namespace {

// What a failed one-step replace left behind, as the system documents its failures.
enum class SwapLeaves {
    Done,            // the replace worked
    Unsupported,     // no such replace on this file system; nothing changed
    NothingChanged,  // the old file could not be set aside
    OldSetAside,     // the old file is under the backup name, the new one not moved in
    OldRemoved,      // the old file is gone, the new one not moved in
    NewInPlace,      // the new file took the place, but a later step reported a failure
};

// Files as names holding "old" or "new"; the backup name's random part is written as N.
class FakeFiles : public ReplaceSteps {
public:
    FakeFiles(SwapLeaves swap, bool movesFail) : swap_(swap), movesFail_(movesFail) {}

    SwapResult Swap(const PathChar* target, const PathChar* replacement,
                    const PathChar* backup) override {
        const std::string to = Name(target), from = Name(replacement), aside = Name(backup);
        switch (swap_) {
            case SwapLeaves::Done:
                files[aside] = files[to];
                files[to] = files[from];
                files.erase(from);
                return SwapResult::Done;
            case SwapLeaves::Unsupported:
                return SwapResult::Unsupported;
            case SwapLeaves::NothingChanged:
                break;
            case SwapLeaves::OldSetAside:
                files[aside] = files[to];
                files.erase(to);
                break;
            case SwapLeaves::OldRemoved:
                files.erase(to);
                break;
            case SwapLeaves::NewInPlace:
                files[aside] = files[to];
                files[to] = files[from];
                files.erase(from);
                break;
        }
        return SwapResult::Failed;
    }
    bool Move(const PathChar* from, const PathChar* to, bool overwrite) override {
        const std::string source = Name(from), destination = Name(to);
        if (movesFail_ || files.count(source) == 0) return false;
        if (files.count(destination) != 0 && !overwrite) return false;
        files[destination] = files[source];
        files.erase(source);
        return true;
    }
    bool Exists(const PathChar* path) override { return files.count(Name(path)) != 0; }
    void Remove(const PathChar* path) override { files.erase(Name(path)); }

    std::map<std::string, std::string> files;

private:
    static std::string Name(const PathChar* path) {
        return WithoutRandomPart(fs::path(path).generic_string());
    }

    SwapLeaves swap_;
    bool movesFail_;
};

TEST(SafeReplace, EveryWayAReplaceCanFailLeavesTheOldFileOrTheNewOutput) {
    using F = std::map<std::string, std::string>;
    const struct {
        const char* what;
        SwapLeaves swap;
        bool movesFail;
        ReplaceOutcome outcome;
        F after;
    } cases[] = {
        {"a replace that works", SwapLeaves::Done, false, ReplaceOutcome::Replaced,
         F{{"a.csv", "new"}}},
        {"no one-step replace here: a plain move", SwapLeaves::Unsupported, false,
         ReplaceOutcome::Replaced, F{{"a.csv", "new"}}},
        {"no one-step replace and no move", SwapLeaves::Unsupported, true,
         ReplaceOutcome::NotReplaced, F{{"a.csv", "old"}, {"a.tmp", "new"}}},
        {"the old file held open", SwapLeaves::NothingChanged, false, ReplaceOutcome::NotReplaced,
         F{{"a.csv", "old"}, {"a.tmp", "new"}}},
        {"the old file set aside, the new one moved in after", SwapLeaves::OldSetAside, false,
         ReplaceOutcome::Replaced, F{{"a.csv", "new"}}},
        {"the old file set aside and nothing moves", SwapLeaves::OldSetAside, true,
         ReplaceOutcome::KeptTemporary, F{{"a.csv.~N.bak", "old"}, {"a.tmp", "new"}}},
        {"the old file removed, the new one moved in after", SwapLeaves::OldRemoved, false,
         ReplaceOutcome::Replaced, F{{"a.csv", "new"}}},
        {"the old file removed and nothing moves", SwapLeaves::OldRemoved, true,
         ReplaceOutcome::KeptTemporary, F{{"a.tmp", "new"}}},
        {"the new file in place despite the failure", SwapLeaves::NewInPlace, false,
         ReplaceOutcome::Replaced, F{{"a.csv", "new"}}},
    };
    for (const auto& c : cases) {
        FakeFiles files(c.swap, c.movesFail);
        files.files = {{"a.csv", "old"}, {"a.tmp", "new"}};
        EXPECT_EQ(ReplaceKeepingACopy(fs::path("a.tmp").c_str(), fs::path("a.csv").c_str(), files),
                  c.outcome)
            << c.what;
        EXPECT_EQ(files.files, c.after) << c.what;
    }
}

TEST(SafeReplace, ANewFileIsMovedWithoutOverwritingWhatAppearedMeanwhile) {
    FakeFiles files(SwapLeaves::Done, false);
    files.files = {{"a.tmp", "new"}};
    EXPECT_EQ(ReplaceKeepingACopy(fs::path("a.tmp").c_str(), fs::path("a.csv").c_str(), files),
              ReplaceOutcome::Replaced);
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{{"a.csv", "new"}}));
}

}  // namespace
