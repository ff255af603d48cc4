// The breeding computations on the simulated world, from tables already read, side by side in
// one run: the mating list of one broodmare against every stallion against a refresh of the
// stallion page (target: at most 0.3 times), and the crosses of every broodmare against every
// stallion against a floor, a plain loop over each side's precomputed and sorted ancestors that
// only counts the indices they share (target: at most 1.5 times). The refresh reads the simulated
// game's process in the Windows build, which starts it, as a player's refresh reads the game;
// natively it reads the world in memory, far faster than any game, and the first target is only
// reported there.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/bench_clock.h"
#include "demo/world.h"
#include "gamelink/game_link.h"
#include "pages/breeding_lists.h"
#include "pages/page_refresh.h"

#ifdef _WIN32
#include <windows.h>

#include "demo/simulated_game.h"
#endif

namespace {

constexpr int kRounds = 5;

// A refresh of the game in `memory`, with every box clear.
class WorldRefresh : public RefreshSurface {
public:
    WorldRefresh(GameMemory& memory, DemoWorld& world) : memory_(memory), world_(world) {}
    void BeginRefresh() override {}
    ResultCode OpenGame() override { return OpenGameOn(memory_, 1, world_.addresses); }
    HorseFilter CurrentFilter() override { return {0, kNoRegionTest, kNoOwnerTest, 0, 0}; }
    void ShowMessage(const char*) override {}
    void ShowRowCount(std::int32_t) override {}
    void SetCaption(const char*) override {}
    void EndRefresh() override {}

private:
    GameMemory& memory_;
    DemoWorld& world_;
};

bool Refresh(GameMemory& memory, DemoWorld& world, int tab, PageRows& page) {
    const PageKind& kind = *PageKindOfTab(tab);
    ColumnTable table;
    BuildPageColumns(table, kind.category);
    WorldRefresh surface(memory, world);
    return RefreshPage(kind, table, page, surface) == ResultCode::Success;
}

bool Report(const char* what, double ratio, double target, bool judged = true) {
    const bool pass = ratio <= target;
    std::printf("%s %s: %.3fx (target at most %.1fx)\n", judged ? (pass ? "PASS" : "FAIL") : "INFO",
                what, ratio, target);
    return pass || !judged;
}

// `memory` holds the world; `processRefresh` says whether it is a game's process.
int Run(GameMemory& memory, DemoWorld* world, bool processRefresh) {
    PageRows stallions, broodmares;
    if (!Refresh(memory, *world, 2, stallions) || !Refresh(memory, *world, 3, broodmares)) {
        std::printf("the pages' refreshes failed\n");
        return 1;
    }
    const PedigreeTable& table = stallions.pedigrees;

    // The refresh of the stallion page, which reads every table it needs.
    bool refreshed = true;
    const double refresh = BestOfRounds(kRounds, [&] {
        PageRows page;
        refreshed =
            Refresh(memory, *world, 2, page) && page.rowCount == stallions.rowCount && refreshed;
    });
    if (!refreshed) std::printf("the stallion page's refresh failed\n");
    // One broodmare against every stallion, as the mating list builds it with its texts.
    const std::uint32_t mare =
        broodmares.pedigrees.LineageOf(broodmares.rows[broodmares.rowCount / 2].tableIndex).self;
    MatingList list;
    const double mating = BestOfRounds(kRounds, [&] {
        BuildMatingList(mare, BroodmareCategory, stallions.rows, stallions.rowCount, table, list);
    });

    // Every broodmare against every stallion: each parent's blood prepared once, then every pair.
    std::vector<std::uint32_t> sireIndices, damIndices;
    for (std::int32_t i = 0; i < stallions.rowCount; ++i)
        sireIndices.push_back(table.LineageOf(stallions.rows[i].tableIndex).self);
    for (std::int32_t i = 0; i < broodmares.rowCount; ++i)
        damIndices.push_back(broodmares.pedigrees.LineageOf(broodmares.rows[i].tableIndex).self);
    long long crosses = 0;
    const double pairs = BestOfRounds(kRounds, [&] {
        std::vector<ParentBlood> sires, dams;
        for (std::uint32_t s : sireIndices) sires.push_back(BloodOfParent(table, s));
        for (std::uint32_t d : damIndices) dams.push_back(BloodOfParent(table, d));
        crosses = 0;
        for (const ParentBlood& dam : dams) {
            for (const ParentBlood& sire : sires) crosses += SummariseCrosses(sire, dam).count;
        }
    });
    // The floor: the same sorted ancestors, precomputed outside the timing, and a loop that only
    // counts the indices the two sides share.
    std::vector<std::vector<std::uint32_t>> sireAncestors, damAncestors;
    const auto indices = [](const ParentBlood& blood) {
        std::vector<std::uint32_t> v;
        for (int k = 0; k < blood.count; ++k)
            v.push_back(blood.keys[static_cast<std::size_t>(k)] >> 5);
        return v;
    };
    for (std::uint32_t s : sireIndices) sireAncestors.push_back(indices(BloodOfParent(table, s)));
    for (std::uint32_t d : damIndices) damAncestors.push_back(indices(BloodOfParent(table, d)));
    long long common = 0;
    const double floor = BestOfRounds(kRounds, [&] {
        common = 0;
        for (const std::vector<std::uint32_t>& dam : damAncestors) {
            for (const std::vector<std::uint32_t>& sire : sireAncestors) {
                std::size_t i = 0, j = 0;
                while (i < sire.size() && j < dam.size()) {
                    if (sire[i] < dam[j]) {
                        ++i;
                    } else if (dam[j] < sire[i]) {
                        ++j;
                    } else {
                        ++common;
                        ++i;
                        ++j;
                    }
                }
            }
        }
    });

    std::printf("Breeding on the simulated world: %d stallions, %d broodmares (best of %d)\n",
                static_cast<int>(stallions.rowCount), static_cast<int>(broodmares.rowCount),
                kRounds);
    std::printf("  refresh of the stallion page            %9.2f ms  (%s)\n", refresh * 1000,
                processRefresh ? "through the simulated game's process" : "of the world in memory");
    std::printf("  mating list of one broodmare            %9.2f ms  %.3fx the refresh\n",
                mating * 1000, mating / refresh);
    std::printf(
        "  crosses of all %lld pairs              %9.2f ms  (%lld crosses)\n",
        static_cast<long long>(sireIndices.size()) * static_cast<long long>(damIndices.size()),
        pairs * 1000, crosses);
    std::printf("  floor: common ancestors of all pairs    %9.2f ms  (%lld shared)  %.3fx\n",
                floor * 1000, common, pairs / floor);
    const bool first = Report("the mating list within 0.3 times the stallion page's refresh",
                              mating / refresh, 0.3, processRefresh);
    const bool second = Report("all pairs' crosses within 1.5 times the floor", pairs / floor, 1.5);
    return first && second ? 0 : 1;
}

}  // namespace

#ifdef _WIN32
// Starts the simulated game and refreshes through its process; the game ends on the way out.
int main() {
    SimulatedGame game;
    if (!game.Running()) {
        std::printf("the simulated game did not start: %ls\n", game.Error().c_str());
        return 1;
    }
    static DemoWorld world;  // the same world, for its addresses
    if (!game.BuildWorld(world)) return 1;
    const HANDLE process = OpenProcess(PROCESS_VM_READ, FALSE, game.ProcessId());
    if (process == nullptr) return 1;
    GameProcessMemory memory(process);
    const int status = Run(memory, &world, true);
    CloseHandle(process);
    return status;
}
#else
int main() {
    static DemoWorld world;
    if (!BuildDemoWorld(kDemoSeed, kDemoBase, world)) return 1;
    return Run(world.memory, &world, false);
}
#endif
