// The data check: reads the fifteen values and their tables, gathers what the rules found, and
// decides which values to blame for it.
#include "horses/data_check/data_check.h"

#include <utility>
#include <vector>

#include "horses/data_check/evidence.h"

using namespace data_check;
using namespace game_value;

namespace {

struct Finding {
    DataProblem problem = DataProblem::None;
    int otherKey = 0;
    bool pointsIntoOther = false;
    std::uint32_t failed = 0, checked = 0;
};

bool Worse(const Tally& t, const Finding& than) {
    return than.problem == DataProblem::None ||
           std::uint64_t{t.failed} * than.checked > std::uint64_t{than.failed} * t.checked;
}

Finding FindingOf(const Tally& t, int otherKey, bool pointsIntoOther) {
    const DataProblem problem = t.Problem();
    return {problem, otherKey, pointsIntoOther, t.byProblem[static_cast<std::size_t>(problem)],
            t.checked};
}

// A pointer as the weighing below sees it: without the records led to that cannot be read,
// which say that the table pointed into ends too early, not whether the indices are right.
PointerTally Weighed(const PointerTally& t) {
    constexpr auto kUnreadable = static_cast<std::size_t>(DataProblem::UnreadableRecordPointedAt);
    PointerTally w = t;
    w.checked -= t.byProblem[kUnreadable];
    w.failed -= t.byProblem[kUnreadable];
    w.byProblem[kUnreadable] = 0;
    return w;
}

// Decides for each failing pointer which end to blame. A table whose indices fail into several
// tables, or into one that other tables point into soundly, holds the wrong records; a table
// that several tables fail to point into, or that a table with sound pointers elsewhere fails to
// point into, lies in the wrong place. When that does not settle it, the pointing table is
// blamed: a table whose records pass their own rules is more likely in its place than the
// indices into it are right. A table blamed for its indices into one table holds the wrong
// records, which explains its indices failing elsewhere: those blame no other table.
void BlameThroughPointers(const Evidence& evidence, bool (&implausible)[kKeySlots],
                          Finding (&findings)[kKeySlots]) {
    std::vector<PointerTally> weighed;
    int failingIn[kKeySlots] = {}, soundIn[kKeySlots] = {};
    int failingOut[kKeySlots] = {}, soundOut[kKeySlots] = {};
    for (const PointerTally& tally : evidence.pointers) {
        const PointerTally t = Weighed(tally);
        if (t.checked == 0 || implausible[t.from] || implausible[t.to]) continue;
        weighed.push_back(t);
        if (TooMany(t)) {
            ++failingIn[t.to];
            ++failingOut[t.from];
        } else if (Sound(t)) {
            ++soundIn[t.to];
            ++soundOut[t.from];
        }
    }
    // Whether the target of a failing pointer is to blame, else its source.
    const auto blamesTarget = [&](const PointerTally& p) {
        const int forTarget = failingIn[p.to] - 1 + soundOut[p.from];
        const int forSource = failingOut[p.from] - 1 + soundIn[p.to];
        return p.from == p.to || forTarget > forSource;
    };
    bool wrongRecords[kKeySlots] = {};
    for (const PointerTally& p : weighed) {
        if (TooMany(p) && !blamesTarget(p)) wrongRecords[p.from] = true;
    }
    bool blamed[kKeySlots] = {};
    for (const PointerTally& p : weighed) {
        if (!TooMany(p)) continue;
        const bool target = blamesTarget(p);
        if (target && wrongRecords[p.from] && p.from != p.to) continue;
        const int key = target ? p.to : p.from;
        blamed[key] = true;
        if (Worse(p, findings[key])) findings[key] = FindingOf(p, target ? p.from : p.to, !target);
    }
    for (int key = 1; key <= kGameValueCount; ++key) implausible[key] |= blamed[key];
}

// A record that an index leads to and that cannot be read fails every refresh that follows the
// index, so one such record is enough. Unless the pointing table is blamed already (its indices
// fail into several tables), the table pointed into is the one that cannot be read: its value
// leads to memory that ends before the records in use.
void BlameUnreadableRecords(const Evidence& evidence, bool (&implausible)[kKeySlots],
                            Finding (&findings)[kKeySlots]) {
    constexpr auto kUnreadable = static_cast<std::size_t>(DataProblem::UnreadableRecordPointedAt);
    bool blamed[kKeySlots] = {};
    for (const PointerTally& t : evidence.pointers) {
        const std::uint32_t unread = t.byProblem[kUnreadable];
        if (unread == 0 || implausible[t.from] || implausible[t.to]) continue;
        Finding& f = findings[t.to];
        // Several tables may lead to it: the one whose share fails most is named.
        if (!blamed[t.to] ||
            std::uint64_t{unread} * f.checked > std::uint64_t{f.failed} * t.checked) {
            f = {DataProblem::UnreadableRecordPointedAt, t.from, false, unread, t.checked};
        }
        blamed[t.to] = true;
    }
    for (int key = 1; key <= kGameValueCount; ++key) implausible[key] |= blamed[key];
}

// Two tables cannot share memory. Where only one of two overlapping tables broke other rules, it
// is the one out of place; where neither did, nothing tells them apart and both are named.
void BlameOverlaps(const GameImage& game, bool (&implausible)[kKeySlots],
                   Finding (&findings)[kKeySlots]) {
    const auto extent = [&game](int key, std::uint64_t& start, std::uint64_t& end) {
        const TableImage& t = game.tables[key];
        start = t.address;
        end = start + std::uint64_t{t.mapped} * t.table->recordSize;
        return t.readable && end > start;
    };
    bool named[kKeySlots] = {};
    for (int a = 1; a <= kGameValueCount; ++a) {
        for (int b = a + 1; b <= kGameValueCount; ++b) {
            std::uint64_t aStart = 0, aEnd = 0, bStart = 0, bEnd = 0;
            if (a == kNamePieceCount || b == kNamePieceCount || !extent(a, aStart, aEnd) ||
                !extent(b, bStart, bEnd) || aStart >= bEnd || bStart >= aEnd ||
                (implausible[a] && implausible[b])) {
                continue;
            }
            // The overlap explains a table beside one that passed: the other one, or both.
            for (const auto& [key, other] : {std::pair{a, b}, std::pair{b, a}}) {
                if (implausible[other]) continue;
                findings[key] = {DataProblem::Overlap, other, false, 0, 0};
                named[key] = true;
            }
        }
    }
    for (int key = 1; key <= kGameValueCount; ++key) implausible[key] |= named[key];
}

}  // namespace

int DataCheckReport::FineCount() const {
    int fine = 0;
    for (const DataKeyCheck& key : keys) fine += key.verdict == DataVerdict::Fine;
    return fine;
}

DataCheckReport CheckGameData(GameMemory& memory,
                              const std::uint32_t (&addresses)[kGameValueCount]) {
    return data_check::JudgeGameImage(ReadGameImage(memory, addresses), addresses);
}

DataCheckReport data_check::JudgeGameImage(const GameImage& game,
                                           const std::uint32_t (&addresses)[kGameValueCount]) {
    Evidence evidence;
    CollectOwnEvidence(game, evidence);
    bool implausible[kKeySlots] = {};
    Finding findings[kKeySlots];
    for (const OwnTally& t : evidence.own) {
        if (!TooMany(t)) continue;
        implausible[t.key] = true;
        if (Worse(t, findings[t.key])) findings[t.key] = FindingOf(t, 0, false);
    }
    // What cannot be read is not followed into either.
    for (int key = 1; key <= kGameValueCount; ++key) {
        if (!game.valueRead[key] || (game.tables[key].table != nullptr && !game.Readable(key))) {
            implausible[key] = true;
        }
    }
    CollectPointerEvidence(game, implausible, evidence);
    BlameThroughPointers(evidence, implausible, findings);
    BlameUnreadableRecords(evidence, implausible, findings);
    BlameOverlaps(game, implausible, findings);

    DataCheckReport report;
    for (int key = 1; key <= kGameValueCount; ++key) {
        DataKeyCheck& check = report.keys[key - 1];
        check.address = addresses[key - 1];
        check.value = game.values[key];
        const TableImage& table = game.tables[key];
        if (!game.valueRead[key]) {
            check.verdict = DataVerdict::Unreadable;
            check.problem = DataProblem::ValueUnreadable;
        } else if (game.Unjudged(key)) {
            check.verdict = DataVerdict::Unjudged;
            check.problem = DataProblem::CountUnusable;
            check.otherKey = table.table->countValue;
        } else if (table.table != nullptr && !table.readable) {
            check.verdict = DataVerdict::Unreadable;
            check.problem = table.table->walked ? DataProblem::TableUnreadable
                                                : DataProblem::FirstRecordUnreadable;
            check.failed = table.records - table.mapped;
            check.checked = table.records;
        } else if (implausible[key]) {
            const Finding& f = findings[key];
            const bool unread = f.problem == DataProblem::UnreadableRecordPointedAt;
            check.verdict =
                unread && !f.pointsIntoOther ? DataVerdict::Unreadable : DataVerdict::Implausible;
            check.problem = f.problem;
            check.otherKey = f.otherKey;
            check.pointsIntoOther = f.pointsIntoOther;
            check.failed = f.failed;
            check.checked = f.checked;
        }
    }
    return report;
}
