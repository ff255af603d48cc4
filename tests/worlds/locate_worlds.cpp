// The search for Zelkor.dat's words over many game-sized worlds of the simulated game, built in
// Release on its own (under the sanitizers one world takes seconds): every key right on every
// seed, none wrong anywhere, and in the copy worlds (a table kept twice, byte for byte) that key
// undecided with the other fourteen right. A key may stay undecided only where its candidates
// hold the same records in use, in the same order, which nothing in the memory tells apart (of a
// growth table, the records that grow a horse: a view of a static growth array shifted by a
// record, where the record lost at one end grows no horse and the one gained is blank).
// Prints one line per world and exits 1 on any fault. Usage: zelkor_locate_worlds [LAST | FIRST
// LAST | --seeds SEED...]: seeds 1 to LAST (50 by default) and the copy worlds, or seeds FIRST to
// LAST alone, or the seeds named alone.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gamelink/memory_map.h"
#include "horses/data_check/evidence.h"
#include "horses/data_check/relations.h"
#include "horses/game_tables.h"
#include "horses/locate/locate.h"
#include "tests/support/hostile_games.h"

namespace {

using namespace game_value;

// The records in use of the table at `value`, in order: what a reader of the table sees. Of a
// growth table, only those that grow a horse of the game's table of horses (`horses`): a reader
// shows no other.
std::vector<std::vector<std::uint8_t>> RecordsInUse(GameMemory& memory, int key,
                                                    std::uint32_t value, std::uint32_t horses) {
    const GameTable& table = *TableOfGameValue(key);
    const data_check::TableImage image =
        data_check::ReadTableImage(memory, table, value, table.capacity);
    std::vector<std::uint32_t> horseSlots;
    if (IsGrowthTable(key)) {
        const GameTable& grown = *TableOfGameValue(GrownTable(key));
        horseSlots = data_check::HorsesSlots(
            data_check::ReadTableImage(memory, grown, horses, grown.capacity), GrownTable(key));
    }
    std::vector<std::vector<std::uint8_t>> records;
    for (std::uint32_t i = 0; i < image.mapped; ++i) {
        if (image.IsBlank(i)) continue;
        if (IsGrowthTable(key)) {
            data_check::TableImage one =
                data_check::ReadTableImage(memory, table, value + i * table.recordSize, 1);
            const auto slots = data_check::GrownSlotsOf(one, key).slots;
            if (slots.empty() ||
                !std::binary_search(horseSlots.begin(), horseSlots.end(), slots[0]))
                continue;
        }
        const auto record = image.Record(i);
        records.emplace_back(record.begin(), record.end());
    }
    return records;
}

// Whether nothing tells the candidates of an undecided key apart: the game's own value is one of
// them, and each holds the same records in use as it.
bool CannotTell(WholeGame& game, int key, const LocatedKey& located) {
    if (key == kNamePieceCount || located.tooMany) return false;
    const std::uint32_t own = game.process.world.values[key - 1];
    const auto isOwn = [own](const LocateCandidate& c) { return c.value == own; };
    if (std::none_of(located.candidates.begin(), located.candidates.end(), isOwn)) return false;
    const std::uint32_t horses =
        IsGrowthTable(key) ? game.process.world.values[GrownTable(key) - 1] : 0;
    const auto records = RecordsInUse(game.memory, key, own, horses);
    return std::all_of(located.candidates.begin(), located.candidates.end(),
                       [&](const LocateCandidate& c) {
                           return RecordsInUse(game.memory, key, c.value, horses) == records;
                       });
}

struct World {
    std::uint32_t seed = 0;
    int copied = 0;  // the key kept twice, or 0
    std::string line;
    bool fault = false;
    std::uint32_t wrong = 0;
};

void Locate(World& w) {
    const std::clock_t started = std::clock();
    DemoProcessOptions options;
    options.seed = w.seed;
    options.ambiguousKey = w.copied;
    const auto game = BuildWholeGame(options);
    if (game == nullptr) {
        w.fault = true;
        w.line = "the world was not built";
        return;
    }
    const LocateReport report =
        LocateGameData(game->memory, MemoryMapOf(game->memory, game->image));
    std::uint32_t right = 0, cannotTell = 0;
    std::string faults;
    for (int key = 1; key <= kGameValueCount; ++key) {
        const LocatedKey& k = report.Key(key);
        const std::string name = " DATA" + std::string(key < 10 ? "0" : "") + std::to_string(key);
        if (k.outcome == LocateOutcome::Found) {
            if (k.Value() == game->process.world.values[key - 1]) {
                ++right;
            } else {
                ++w.wrong;
                char values[48];
                std::snprintf(values, sizeof values, " (0x%08X for 0x%08X)",
                              static_cast<unsigned>(k.Value()),
                              static_cast<unsigned>(game->process.world.values[key - 1]));
                faults += name + " wrong" + values;
            }
        } else if (k.outcome == LocateOutcome::NotFound) {
            faults += name + " not found";
        } else if (key == w.copied && k.candidates.size() == 2 && CannotTell(*game, key, k)) {
            ++cannotTell;
        } else if (key != w.copied && CannotTell(*game, key, k)) {
            ++cannotTell;
            faults += name + " (same records in use in each candidate)";
        } else {
            faults += name + " undecided";
        }
        if (key == w.copied && k.outcome != LocateOutcome::Ambiguous) faults += " (a copy)";
    }
    const std::uint64_t limit = kLocateMemoryBudget + report.chosenBytes;
    if (report.peakBytes > limit) faults += " over its memory budget";
    // A key that nothing tells apart is named, but is no fault.
    const bool onlyCannotTell = faults.find("undecided") == std::string::npos &&
                                faults.find("wrong") == std::string::npos &&
                                faults.find("not found") == std::string::npos &&
                                faults.find("budget") == std::string::npos &&
                                faults.find("a copy") == std::string::npos;
    w.fault = !onlyCannotTell;
    char text[160];
    std::snprintf(text, sizeof text, "%2u right, %u cannot be told apart, %4.1f s, peak %5.1f MB",
                  right, cannotTell, double(std::clock() - started) / CLOCKS_PER_SEC,
                  double(report.peakBytes) / (1 << 20));
    w.line = text + faults;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<World> worlds;
    const auto add = [&worlds](std::uint32_t seed, int copied) {
        World w;
        w.seed = seed;
        w.copied = copied;
        worlds.push_back(std::move(w));
    };
    const auto number = [argv](int n) { return static_cast<std::uint32_t>(std::atoi(argv[n])); };
    if (argc > 1 && std::string(argv[1]) == "--seeds") {
        for (int n = 2; n < argc; ++n) add(number(n), 0);
    } else {
        const std::uint32_t firstSeed = argc > 2 ? number(1) : 1;
        const std::uint32_t lastSeed = argc > 2 ? number(2) : argc > 1 ? number(1) : 50;
        for (std::uint32_t seed = firstSeed; seed <= lastSeed; ++seed) add(seed, 0);
    }
    for (int key = 1; argc <= 2 && key <= kGameValueCount; ++key) {
        if (key != kNamePieceCount) add(static_cast<std::uint32_t>(key), key);
    }
    // Two at a time, as the test command runs on two cores.
    std::atomic<std::size_t> next{0};
    std::mutex printing;
    const auto work = [&] {
        for (std::size_t n; (n = next++) < worlds.size();) {
            Locate(worlds[n]);
            const std::lock_guard<std::mutex> lock(printing);
            World& w = worlds[n];
            if (w.copied != 0) {
                std::printf("copy of DATA%02d, seed %2u: %s\n", w.copied, w.seed, w.line.c_str());
            } else {
                std::printf("seed %2u: %s\n", w.seed, w.line.c_str());
            }
            std::fflush(stdout);
        }
    };
    std::thread other(work);
    work();
    other.join();
    std::uint32_t faults = 0, wrong = 0;
    for (const World& w : worlds) {
        faults += w.fault ? 1 : 0;
        wrong += w.wrong;
    }
    std::printf("%zu worlds, %u with a fault, %u keys wrong\n", worlds.size(), faults, wrong);
    return faults == 0 ? 0 : 1;
}
