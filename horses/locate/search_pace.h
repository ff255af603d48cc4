// How far the search for Zelkor.dat has come and when it stops: it looks at the progress after
// every bounded piece of work (a block of static data, a candidate read or judged), and ends from
// deep inside when the progress says stop or what it holds would pass its budget.
#pragma once

#include <algorithm>
#include <cstdint>

#include "horses/locate/locate.h"

namespace locate {

// Thrown to end the search: stopped by the progress, or over the budget.
struct Stopped {};
struct OverBudget {};

// Progress is told in thousandths.
constexpr std::uint32_t kProgressTotal = 1000;

class SearchPace {
public:
    SearchPace(LocateProgress* progress, const std::uint64_t& bytesRead)
        : progress_(progress), bytesRead_(bytesRead) {}

    // Looks at the progress; throws Stopped when it says stop.
    void Tick() {
        if (progress_ == nullptr) return;
        progress_->Worked(bytesRead_, judged_);
        if (!progress_->Advance(std::min(done_, kProgressTotal), kProgressTotal)) throw Stopped{};
    }
    // The same after the search reached `done` thousandths.
    void Advance(std::uint32_t done) {
        done_ = std::max(done_, done);
        Tick();
    }
    // A candidate was read, screened or judged.
    void Judged() {
        ++judged_;
        Tick();
    }
    std::uint32_t Done() const { return done_; }

private:
    LocateProgress* progress_;
    const std::uint64_t& bytesRead_;
    std::uint64_t judged_ = 0;
    std::uint32_t done_ = 0;
};

}  // namespace locate
