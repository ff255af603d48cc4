// The data check: reads the fifteen values and their tables, gathers what the rules found, and
// decides which values to blame for it.
#include "horses/data_check.h"

#include <utility>
#include <vector>

#include "horses/data_check_evidence.h"

using namespace data_check;
using namespace game_value;

namespace {

constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;

// Reads each value on its own, then each table it locates whole, at its full size, in one read.
GameImage ReadGame(GameMemory& memory, const std::uint32_t (&addresses)[kGameValueCount]) {
    GameImage g;
    for (int key = 1; key <= kGameValueCount; ++key) {
        std::uint8_t b[4];
        if (!memory.Read(addresses[key - 1], b, sizeof b)) continue;
        g.valueRead[key] = true;
        g.values[key] = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                        std::uint32_t{b[3]} << 24;
    }
    if (g.valueRead[kNamePieceCount]) {
        g.dictionaryCount = g.values[kNamePieceCount];
        g.countSensible = g.dictionaryCount <= kFirstFreeNamePiece;
    }
    for (const GameTable& table : kGameTables) {
        const int key = table.addressValue;
        TableImage& t = g.tables[key];
        t.table = &table;
        if (!g.valueRead[key]) continue;
        t.address = g.values[key];
        // The dictionary is as long as its count says; without a sensible count it is not read.
        if (table.countValue == 0) {
            t.records = table.capacity;
        } else if (g.countSensible) {
            t.records = g.dictionaryCount;
        }
        const std::uint64_t size = std::uint64_t{t.records} * table.recordSize;
        if (size == 0) {
            t.readable = true;
            continue;
        }
        if (t.address + size > kAddressSpace) continue;
        t.bytes.resize(static_cast<std::size_t>(size));
        t.readable = memory.Read(t.address, t.bytes.data(), t.bytes.size());
        if (!t.readable) t.bytes = {};
    }
    return g;
}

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

// Decides for each failing pointer which end to blame. A table whose indices fail into several
// tables, or into one that other tables point into soundly, holds the wrong records; a table
// that several tables fail to point into, or that a table with sound pointers elsewhere fails to
// point into, lies in the wrong place. When that does not settle it, the pointing table is
// blamed: a table whose records pass their own rules is more likely in its place than the
// indices into it are right.
void BlameThroughPointers(const Evidence& evidence, bool (&implausible)[kKeySlots],
                          Finding (&findings)[kKeySlots]) {
    std::vector<const PointerTally*> weighed;
    int failingIn[kKeySlots] = {}, soundIn[kKeySlots] = {};
    int failingOut[kKeySlots] = {}, soundOut[kKeySlots] = {};
    for (const PointerTally& t : evidence.pointers) {
        if (t.checked == 0 || implausible[t.from] || implausible[t.to]) continue;
        weighed.push_back(&t);
        if (TooMany(t)) {
            ++failingIn[t.to];
            ++failingOut[t.from];
        } else if (Sound(t)) {
            ++soundIn[t.to];
            ++soundOut[t.from];
        }
    }
    bool blamed[kKeySlots] = {};
    for (const PointerTally* p : weighed) {
        if (!TooMany(*p)) continue;
        const int forTarget = failingIn[p->to] - 1 + soundOut[p->from];
        const int forSource = failingOut[p->from] - 1 + soundIn[p->to];
        const bool target = p->from == p->to || forTarget > forSource;
        const int key = target ? p->to : p->from;
        blamed[key] = true;
        if (Worse(*p, findings[key]))
            findings[key] = FindingOf(*p, target ? p->from : p->to, !target);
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
        end = start + std::uint64_t{t.records} * t.table->recordSize;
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
    const GameImage game = ReadGame(memory, addresses);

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
        } else if (table.table != nullptr && !table.readable) {
            check.verdict = DataVerdict::Unreadable;
            check.problem = DataProblem::TableUnreadable;
            check.checked = table.records;
        } else if (implausible[key]) {
            const Finding& f = findings[key];
            check.verdict = DataVerdict::Implausible;
            check.problem = f.problem;
            check.otherKey = f.otherKey;
            check.pointsIntoOther = f.pointsIntoOther;
            check.failed = f.failed;
            check.checked = f.checked;
        }
    }
    return report;
}
