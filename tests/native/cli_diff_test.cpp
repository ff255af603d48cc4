// `zelkor diff` end to end on two hand-made seasons saved as snapshots: the horses that grew, the
// one that came and the one that left, a season later with the boxes, the same snapshot twice,
// and wrong command lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/text.h"
#include "demo/world_builder.h"
#include "gamelink/snapshot.h"
#include "pages/list_diff.h"
#include "tests/support/memory_console.h"

namespace fs = std::filesystem;

namespace {

struct Racehorse {
    std::uint16_t slot;
    const char* name;  // code page 932
    std::uint32_t speed;
    std::uint32_t age = 0;  // years over two
    std::uint32_t owner = 0;
};

// Saves a world holding just these racehorses, laid out from `base`, as the snapshot `file`.
// Their ability records are added in the order given, and the name pieces behind the first one
// (which the parents' records name) are the same every season.
void SaveSeason(const std::vector<Racehorse>& horses, const fs::path& file,
                std::uint32_t base = 0x10000000) {
    demo::WorldBuilder b;
    b.AddNamePiece(demo::GameName("チチ"), demo::GameName(""));
    for (const Racehorse& h : horses) {
        const std::uint16_t piece = b.AddNamePiece(demo::GameName(h.name), demo::GameName(""));
        b.PutRacehorse(h.slot, {.abilityIndex = b.AddAbility({.speed = h.speed, .stamina = 50}),
                                .age = h.age,
                                .ownerCode = h.owner,
                                .namePiece1 = piece});
    }
    DemoWorld world;
    ASSERT_TRUE(b.Build(base, world));
    ASSERT_EQ(SaveSnapshot(file, world.memory, world.addresses), SnapshotStatus::Ok);
}

std::string LastField(const std::string& line) {
    return line.substr(line.rfind(',') + 1);
}

class CliDiff : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("zelkor-diff-" + std::to_string(std::random_device()()));
        fs::create_directories(folder_);
        // Slot 3's horse leaves, slot 4 gets a new one (on the ability record the old one had),
        // ミカ and ダン grow, アイ stays the same.
        SaveSeason({{1, "アイ", 50}, {2, "ミカ", 40}, {3, "サラ", 55}, {5, "ダン", 60}}, Old());
        SaveSeason({{1, "アイ", 50}, {2, "ミカ", 48}, {4, "ノア", 20}, {5, "ダン", 62}}, New());
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string Old() const { return (folder_ / "old.zsnap").string(); }
    std::string New() const { return (folder_ / "new.zsnap").string(); }

    fs::path folder_;
};

TEST_F(CliDiff, ListsTheHorsesThatGrewThenTheNewThenTheGoneWithWhatChanged) {
    const CliRun run = Zelkor({"diff", Old(), New(), "racehorses", "--sort", "SP"});
    ASSERT_EQ(run.status, 0) << run.console.errors;
    const std::vector<std::string> lines = CrLfLines(run.console.out.bytes);
    ASSERT_EQ(lines.size(), 5u) << run.console.out.bytes;
    EXPECT_EQ(LastField(lines[0]), "変化");
    // The changed horses in the new state's order, fastest first.
    EXPECT_EQ(lines[1].substr(0, lines[1].find(',')), "ダン");
    EXPECT_EQ(LastField(lines[1]), "SP: 60→62");
    EXPECT_EQ(lines[2].substr(0, lines[2].find(',')), "ミカ");
    EXPECT_EQ(LastField(lines[2]), "SP: 40→48");
    EXPECT_EQ(lines[3].substr(0, lines[3].find(',')), "ノア");
    EXPECT_EQ(LastField(lines[3]), "新規");
    EXPECT_EQ(lines[4].substr(0, lines[4].find(',')), "サラ");
    EXPECT_EQ(LastField(lines[4]), "消滅");
}

std::string FirstField(const std::string& line) {
    return line.substr(0, line.find(','));
}

// A season later in the same game, which laid its tables out elsewhere after a restart: every
// horse is a year older and at other addresses, ミカ grew and the player sold サラ (owner 43 is
// the player). A listed horse's row is its row in the new season's export, whatever the boxes.
TEST_F(CliDiff, ASeasonLaterListsWhatReallyChangedAndTheBoxesChooseAmongTheMatchedHorses) {
    const fs::path before = folder_ / "2026.zsnap";
    const fs::path after = folder_ / "2027.zsnap";
    SaveSeason({{1, "アイ", 50, 0, 43},
                {2, "ミカ", 40, 0, 43},
                {3, "サラ", 55, 1, 43},
                {5, "ダン", 60, 0, 7}},
               before);
    SaveSeason({{1, "アイ", 50, 1, 43},
                {2, "ミカ", 48, 1, 43},
                {3, "サラ", 55, 2, 7},
                {5, "ダン", 60, 1, 7}},
               after, 0x20000000);
    std::map<std::string, std::string> exported;
    const CliRun all = Zelkor({"export", "racehorses", "--snapshot", after.string()});
    ASSERT_EQ(all.status, 0) << all.console.errors;
    for (const std::string& line : CrLfLines(all.console.out.bytes)) {
        exported[FirstField(line)] = line;
    }

    const std::string grew = "SP: 40→48";
    const std::string sold = "馬主: 43→7";
    const std::string in = kEnteredMark;
    const std::string out = kLeftMark;
    const struct {
        std::vector<std::string> boxes;
        std::vector<std::pair<std::string, std::string>> expected;  // name, 変化
    } cases[] = {
        {{}, {{"ミカ", grew}, {"サラ", sold}}},
        {{"--own"}, {{"ミカ", grew}, {"サラ", out + " / " + sold}}},
        {{"--age2"}, {{"アイ", out}, {"ミカ", out + " / " + grew}, {"ダン", out}}},
        {{"--age3"},
         {{"アイ", in}, {"ミカ", in + " / " + grew}, {"ダン", in}, {"サラ", out + " / " + sold}}},
        {{"--own", "--age3"},
         {{"アイ", in}, {"ミカ", in + " / " + grew}, {"サラ", out + " / " + sold}}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"diff", before.string(), after.string(), "racehorses"};
        args.insert(args.end(), c.boxes.begin(), c.boxes.end());
        const CliRun run = Zelkor(args);
        ASSERT_EQ(run.status, 0) << run.console.errors;
        const std::vector<std::string> lines = CrLfLines(run.console.out.bytes);
        ASSERT_EQ(lines.size(), c.expected.size() + 1) << ::testing::PrintToString(c.boxes);
        for (std::size_t n = 0; n < c.expected.size(); ++n) {
            const auto& [name, change] = c.expected[n];
            EXPECT_EQ(lines[n + 1], exported[name] + "," + change)
                << ::testing::PrintToString(c.boxes);
        }
    }
}

// The usage text is UTF-8 and names the marks in its own words; they must be the marks written.
TEST(CliDiffUsage, TheUsageTextNamesEveryMarkTheDiffWrites) {
    const std::string usage = CliUsage();
    for (const char* mark : {kChangeHeader, kAddedMark, kGoneMark, kEnteredMark, kLeftMark}) {
        EXPECT_NE(usage.find(Cp932ToUtf8(mark)), std::string::npos) << Cp932ToUtf8(mark);
    }
}

TEST_F(CliDiff, TheSameSnapshotTwiceGivesTheHeaderOnly) {
    const CliRun run = Zelkor({"diff", New(), New(), "racehorses", "--encoding", "utf-8"});
    EXPECT_EQ(run.status, 0) << run.console.errors;
    EXPECT_EQ(CrLfLines(run.console.out.bytes).size(), 1u);
    EXPECT_TRUE(run.console.out.bytes.ends_with(",\xE5\xA4\x89\xE5\x8C\x96\r\n"));  // 変化 in UTF-8
}

TEST_F(CliDiff, AWrongCommandLineOrAMissingSnapshotIsRefusedWithNothingWritten) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string named;
    } cases[] = {
        {{"diff"}, 2, "two snapshot files"},
        {{"diff", Old()}, 2, "two snapshot files"},
        {{"diff", Old(), New()}, 2, "needs a category"},
        {{"diff", Old(), New(), "foals"}, 2, "'foals'"},
        {{"diff", Old(), New(), "young", "--snapshot", Old()}, 2, "'--snapshot'"},
        {{"diff", Old(), New(), "stallions", "--growth"}, 2, "--growth"},
        {{"diff", Old(), (folder_ / "none.zsnap").string(), "young"}, 1, "none.zsnap: "},
    };
    for (const auto& c : cases) {
        const CliRun run = Zelkor(c.args);
        EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.args);
        EXPECT_NE(run.console.errors.find(c.named), std::string::npos)
            << ::testing::PrintToString(c.args) << " gave: " << run.console.errors;
        EXPECT_TRUE(run.console.out.bytes.empty());
    }
}

}  // namespace
