// A test file system: the machine's own, except that a chosen step fails: the new files it
// creates fill up after some bytes or fail their final flush, or the replacement fails.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "base/output_file.h"

class FailingFileSystem : public OutputFileSystem {
public:
    enum Step { WriteAfterBytes, FinishFails, ReplaceFails };
    FailingFileSystem(Step step, std::size_t bytesBeforeFull)
        : step_(step), room_(bytesBeforeFull) {}

    OutputTarget OpenTarget(const PathChar* path) override { return real_.OpenTarget(path); }

    std::unique_ptr<OutputFile> CreateNew(const PathChar* path,
                                          const PathChar* replacing) override {
        auto file = real_.CreateNew(path, replacing);
        if (file == nullptr) return nullptr;
        return std::make_unique<File>(std::move(file), *this);
    }

    ReplaceOutcome Replace(const PathChar* from, const PathChar* to) override {
        if (step_ == ReplaceFails) return ReplaceOutcome::NotReplaced;
        return real_.Replace(from, to);
    }

    void Remove(const PathChar* path) override { real_.Remove(path); }

private:
    class File : public OutputFile {
    public:
        File(std::unique_ptr<OutputFile> real, FailingFileSystem& owner)
            : real_(std::move(real)), owner_(owner) {}

        bool Write(const char* data, std::size_t size) override {
            if (owner_.step_ == WriteAfterBytes && size > owner_.room_) {
                // A full device takes what fits, then refuses the rest.
                real_->Write(data, owner_.room_);
                owner_.room_ = 0;
                return false;
            }
            owner_.room_ -= std::min(size, owner_.room_);
            return real_->Write(data, size);
        }

        bool Finish() override { return real_->Finish() && owner_.step_ != FinishFails; }

    private:
        std::unique_ptr<OutputFile> real_;
        FailingFileSystem& owner_;
    };

    OutputFileSystem& real_ = SystemFileSystem();
    Step step_;
    std::size_t room_;
};
