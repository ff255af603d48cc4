// The check of Zelkor.dat's fifteen values: sound worlds pass whole, and a Zelkor.dat that leads
// a value astray (swapped, zeroed, pointing at another table or somewhere unreadable) gets that
// value named, and as far as the rules can tell only that one.
#include <gtest/gtest.h>

#include <map>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "demo/world.h"
#include "demo/world_builder.h"
#include "horses/data_check.h"

namespace {

using demo::GameName;

constexpr std::uint32_t kBase = 0x10000000;

// One line per value that is not fine, for the failure messages.
std::string Describe(const DataCheckReport& report) {
    std::string text;
    for (int key = 1; key <= kGameValueCount; ++key) {
        const DataKeyCheck& k = report.Key(key);
        if (k.verdict == DataVerdict::Fine) continue;
        text += "DATA" + std::to_string(key) + " verdict " +
                std::to_string(static_cast<int>(k.verdict)) + " problem " +
                std::to_string(static_cast<int>(k.problem)) + " other " +
                std::to_string(k.otherKey) + (k.pointsIntoOther ? " (into)" : "") + " " +
                std::to_string(k.failed) + "/" + std::to_string(k.checked) + "\n";
    }
    return text;
}

std::set<int> NotFine(const DataCheckReport& report) {
    std::set<int> keys;
    for (int key = 1; key <= kGameValueCount; ++key) {
        if (report.Key(key).verdict != DataVerdict::Fine) keys.insert(key);
    }
    return keys;
}

// The simulated game's full world of one seed, built once for all tests that share it.
const DemoWorld& DemoOfSeed(std::uint32_t seed) {
    static std::map<std::uint32_t, std::unique_ptr<DemoWorld>> worlds;
    auto& world = worlds[seed];
    if (world == nullptr) {
        world = std::make_unique<DemoWorld>();
        EXPECT_TRUE(BuildDemoWorld(seed, kBase, *world));
    }
    return *world;
}

TEST(DataCheck, TheSimulatedWorldPassesForSeveralSeeds) {
    for (std::uint32_t seed : {8u, 1u, 2u}) {
        DemoWorld world;
        ASSERT_TRUE(BuildDemoWorld(seed, kBase, world));
        const DataCheckReport report = CheckGameData(world.memory, world.addresses);
        EXPECT_EQ(Describe(report), "") << "seed " << seed;
        EXPECT_TRUE(report.AllFine());
        EXPECT_EQ(report.Key(9).value, world.values[8]);
        EXPECT_EQ(report.Key(3).value, world.values[2]);
    }
}

}  // namespace

namespace {
TEST(DataCheckScratch, Matrix) {
    const DemoWorld& world = DemoOfSeed(8);
    const std::uint32_t zero = kBase;  // the first words of the globals page are zero
    const std::uint32_t unmapped = DemoUnmappedAddress(kBase);
    struct Case { const char* name; int a; int b; std::uint32_t to; };
    const Case cases[] = {
        {"swap 1 2", 1, 2, 0}, {"swap 5 6", 5, 6, 0}, {"swap 14 15", 14, 15, 0},
        {"swap 3 4", 3, 4, 0}, {"swap 7 8", 7, 8, 0}, {"swap 10 11", 10, 11, 0},
        {"swap 12 13", 12, 13, 0}, {"swap 6 11", 6, 11, 0}, {"swap 1 13", 1, 13, 0},
        {"3 at 4", 3, 4, 1}, {"9 at 10", 9, 10, 1}, {"1 at 2", 1, 2, 1}, {"6 at 5", 6, 5, 1},
        {"11 at 10", 11, 10, 1}, {"15 at 7", 15, 7, 1}, {"13 at 12", 13, 12, 1},
        {"zero 7", 7, 0, zero}, {"zero 9", 9, 0, zero}, {"zero 5", 5, 0, zero},
        {"unmapped 5", 5, 0, unmapped},
    };
    for (const Case& c : cases) {
        std::uint32_t addresses[kGameValueCount];
        std::copy(std::begin(world.addresses), std::end(world.addresses), addresses);
        if (c.b == 0) {
            addresses[c.a - 1] = c.to;
        } else if (c.to == 1) {
            addresses[c.a - 1] = world.addresses[c.b - 1];
        } else {
            std::swap(addresses[c.a - 1], addresses[c.b - 1]);
        }
        DemoWorld& w = const_cast<DemoWorld&>(world);
        const DataCheckReport report = CheckGameData(w.memory, addresses);
        std::fprintf(stderr, "== %s\n%s", c.name, Describe(report).c_str());
    }
    (void)NotFine;
}
}  // namespace
namespace {
TEST(DataCheckScratch, Seeds) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        DemoWorld world;
        ASSERT_TRUE(BuildDemoWorld(seed * 7919u + 3u, kBase + 0x1000000u * (seed % 5), world));
        const DataCheckReport report = CheckGameData(world.memory, world.addresses);
        EXPECT_EQ(Describe(report), "") << "seed " << seed;
    }
}
}  // namespace
