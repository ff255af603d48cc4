// A horse's five generations and the crosses among them, on small hand-made families whose
// crosses are known by hand: the notation, the share and its rounding, the order, and the
// ancestors that are unknown (unreadable, blank, nameless, or a loop back onto the path).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "demo/world.h"
#include "demo/world_builder.h"
#include "gamelink/game_link.h"
#include "horses/pedigree/ancestors.h"
#include "presentation/pedigree_text.h"

namespace {

using demo::GameName;

// A family laid into a small world: record 0 is blank, as the game keeps its unused records, and
// every horse is named "ウマ" unless given a name of its own.
class Family {
public:
    Family() {
        b.AddPedigree({.femaleFamilyIndex = 0, .namePiece1 = 0, .namePiece2 = 0});  // blank
        horse_ = b.AddNamePiece(GameName("ウマ"), GameName("Uma"));
    }

    // A horse whose parents are the blank record: its own ancestors are unknown.
    std::uint32_t Founder(const char* kana, const char* alphabet = "") {
        const std::uint16_t piece = b.AddNamePiece(GameName(kana), GameName(alphabet));
        return b.AddPedigree({.alphabetName = alphabet[0] != 0 ? 1u : 0u,
                              .factors = 0xF0,
                              .femaleFamilyIndex = demo::kNoFemaleFamily,
                              .namePiece1 = piece});
    }

    // The foal's tree with `shared` standing at the places given and fresh horses elsewhere: the
    // sire (place 2) and the dam (place 3) of the foal.
    std::pair<std::uint32_t, std::uint32_t> Mating(const std::map<int, std::uint32_t>& shared) {
        shared_ = shared;
        return {Build(2), Build(3)};
    }

    // Builds the world and reads its pedigree table as a refresh does.
    void Read(bool kana = false) {
        ASSERT_TRUE(b.Build(0x10000000, world));
        ASSERT_EQ(demo::OpenWorld(world), ResultCode::Success);
        ASSERT_EQ(table.Read(StallionCategory, nullptr, 0, kana), ResultCode::Success);
        CloseGame();
    }

    demo::WorldBuilder b;
    DemoWorld world;
    PedigreeTable table;

private:
    std::uint32_t Build(int place) {
        const auto it = shared_.find(place);
        if (it != shared_.end()) return it->second;
        demo::PedigreeFields p{.factors = 0xFF, .namePiece1 = horse_};
        if (GenerationOfPlace(place) < kPedigreeGenerations) {
            p.sirePedigreeIndex = Build(2 * place);
            p.damPedigreeIndex = Build(2 * place + 1);
        }
        return b.AddPedigree(p);
    }

    std::uint16_t horse_ = 0;
    std::map<int, std::uint32_t> shared_;
};

struct CrossText {
    std::string name, notation, share;
};

std::vector<CrossText> CrossTexts(const PedigreeTable& table, const FiveGenerations& g) {
    std::vector<CrossText> texts;
    for (const Cross& c : FindCrosses(g)) {
        texts.push_back({AncestorName(table, c.record), CrossNotation(c), ShareText(c.share)});
    }
    return texts;
}

TEST(Pedigree, OneSharedAncestorGivesTheCrossOfItsPlaces) {
    // Places: 8 父父父 (3), 24 母父父父 (4), 16 父父父父 (4), 40 父母父父父 (5), 26 母父母父 (4),
    // 9 父父母 (3), 13 母父母 (3), 42 父母父母父 (5), 60 母母母父父 (5), 37 父父母父母 (5).
    const struct {
        std::vector<int> places;
        const char* notation;
        const char* share;
    } cases[] = {
        {{8, 24}, "3×4", "18.75%"},
        {{16, 40, 26}, "4・5×4", "15.63%"},  // 5/32 = 15.625: half up
        {{40, 42}, "5・5×", "6.25%"},        // one side only
        {{60, 52}, "×5・5", "6.25%"},
        {{9, 13}, "3×3", "25.00%"},  // both sides at the same generation
        {{37, 60}, "5×5", "6.25%"},
        {{2, 60}, "1×5", "53.13%"},  // the sire itself again on the dam's side
    };
    for (const auto& c : cases) {
        Family f;
        const std::uint32_t x = f.Founder("ノーザンダンサー", "Northern Dancer");
        std::map<int, std::uint32_t> shared;
        for (int place : c.places) shared[place] = x;
        const auto [sire, dam] = f.Mating(shared);
        f.Read(true);
        const std::vector<CrossText> crosses = CrossTexts(f.table, FoalOf(f.table, sire, dam));
        ASSERT_EQ(crosses.size(), 1u) << c.notation;
        EXPECT_EQ(crosses[0].name, "ノーザンダンサー");
        EXPECT_EQ(crosses[0].notation, c.notation);
        EXPECT_EQ(crosses[0].share, c.share) << c.notation;
    }
}

TEST(Pedigree, CrossesComeStrongestFirstThenNearestThenByIndex) {
    Family f;
    const std::uint32_t a = f.Founder("エー");
    const std::uint32_t b = f.Founder("ビー");
    const std::uint32_t c = f.Founder("シー");
    const std::uint32_t d = f.Founder("ディー");
    const std::uint32_t e = f.Founder("イー");
    // e 3×3 is the strongest; c 3×4 and d 4・4×4 share 6/32, c nearer; a and b, 4×4 each, tie
    // in share and generation, and a has the lower index.
    const auto [sire, dam] = f.Mating({{8, c},
                                       {24, c},
                                       {11, e},
                                       {15, e},
                                       {18, d},
                                       {20, d},
                                       {26, d},
                                       {29, b},
                                       {21, b},
                                       {19, a},
                                       {27, a}});
    f.Read();
    std::vector<std::string> order;
    for (const CrossText& t : CrossTexts(f.table, FoalOf(f.table, sire, dam)))
        order.push_back(t.name + " " + t.notation + " " + t.share);
    EXPECT_EQ(order, (std::vector<std::string>{"イー 3×3 25.00%", "シー 3×4 18.75%",
                                               "ディー 4・4×4 18.75%", "エー 4×4 12.50%",
                                               "ビー 4×4 12.50%"}))
        << "wrong order or shares";
}

TEST(Pedigree, UnknownAncestorsAndTheirOwnAncestorsAreNeverCrosses) {
    Family f;
    const std::uint32_t x = f.Founder("エックス");
    // A record naming no piece, and a horse that stands behind itself.
    const std::uint32_t nameless = f.b.AddPedigree({.namePiece1 = demo::kNoPiece});
    const auto loopIndex = static_cast<std::uint32_t>(f.b.Pedigrees().size());
    const std::uint32_t loop =
        f.b.AddPedigree({.sirePedigreeIndex = loopIndex, .damPedigreeIndex = 0, .namePiece1 = 1});
    const std::uint32_t unreadable = 60000;  // past the records the game keeps
    // x stands twice, once behind the blank record at place 6: only once known. The blank
    // record, the nameless one and the unreadable one each stand twice; the loop's sire is itself.
    const auto [sire, dam] = f.Mating({{8, x},
                                       {24, x},
                                       {6, 0},
                                       {18, 0},
                                       {10, nameless},
                                       {14, nameless},
                                       {19, unreadable},
                                       {30, unreadable},
                                       {11, loop}});
    f.b.MapRecords(6, 1000);
    f.Read();
    const FiveGenerations g = FoalOf(f.table, sire, dam);
    EXPECT_TRUE(FindCrosses(g).empty());
    const std::vector<int> known = {2, 3, 4, 5, 7, 8, 9, 11, 15, 31};
    const std::vector<int> unknown = {6, 10, 12, 14, 18, 19, 22, 23, 24, 30, 44};
    for (int place : known) EXPECT_TRUE(g.places[static_cast<std::size_t>(place)].known) << place;
    for (int place : unknown) {
        EXPECT_FALSE(g.places[static_cast<std::size_t>(place)].known) << place;
        EXPECT_EQ(TextsOfAncestor(f.table, g.places[static_cast<std::size_t>(place)]).name,
                  kUnknownAncestor);
        EXPECT_EQ(TextsOfAncestor(f.table, g.places[static_cast<std::size_t>(place)]).line, "");
    }
}

TEST(Pedigree, AHorseOfAPageWalksFromItsOwnRecordOrItsParents) {
    Family f;
    const std::uint32_t x = f.Founder("エックス", "Ex");
    const auto [sire, dam] = f.Mating({{8, x}, {12, x}});
    f.Read();
    // A stallion stands on its own record; a young horse between its parents.
    const FiveGenerations own = WalkAncestors(f.table, HorseLineage{sire});
    const FiveGenerations foal = WalkAncestors(f.table, HorseLineage{kNoPedigree, sire, dam});
    ASSERT_EQ(FindCrosses(foal).size(), 1u);
    EXPECT_EQ(CrossNotation(FindCrosses(foal)[0]), "3×3");
    EXPECT_TRUE(FindCrosses(own).empty());
    EXPECT_EQ(own.places[4].index, x);  // the foal's place 8 is the sire's place 4
    EXPECT_EQ(TextsOfAncestor(f.table, own.places[4]).name, "Ex");
    EXPECT_EQ(TextsOfAncestor(f.table, own.places[4]).factors, "SP");
    EXPECT_EQ(PlaceText(4), "父父");
    EXPECT_EQ(PlaceText(45), "父母母父母");
}

TEST(Pedigree, ThePreparedBloodOfTwoParentsGivesWhatTheFoalsCrossesGive) {
    Family f;
    const std::uint32_t x = f.Founder("エックス");
    const std::uint32_t y = f.Founder("ワイ");
    const auto [sire, dam] = f.Mating({{8, x}, {24, x}, {18, y}, {40, y}, {28, y}, {15, 0}});
    f.Read();
    const std::vector<Cross> crosses = FindCrosses(FoalOf(f.table, sire, dam));
    const CrossSummary summary =
        SummariseCrosses(BloodOfParent(f.table, sire), BloodOfParent(f.table, dam));
    ASSERT_EQ(crosses.size(), 2u);
    EXPECT_EQ(summary.count, 2);
    ASSERT_FALSE(crosses.empty());
    EXPECT_EQ(summary.strongest, crosses[0].share);
}

TEST(Pedigree, FactorCarriersAreAncestorsWithAFactorInEitherNibble) {
    const struct {
        std::uint32_t factors;
        bool carries;
    } cases[] = {{0xFF, false}, {0xF0, true},  {0x8F, true},
                 {0x9F, false}, {0x99, false}, {0x00, true}};
    for (const auto& c : cases) EXPECT_EQ(CarriesFactor(c.factors), c.carries) << c.factors;
    Family f;
    const std::uint32_t x = f.Founder("エックス");  // factors 0xF0
    const auto [sire, dam] = f.Mating({{2, x}, {13, x}, {40, x}});
    f.Read();
    EXPECT_EQ(CountFactorCarriers(FoalOf(f.table, sire, dam), 3), 2);
}

}  // namespace

namespace {

// How often each notation stands among the crosses of the demo world's stallions and broodmares,
// and how many of their ancestors are unknown.
struct DemoCrosses {
    std::map<std::string, int> notations;
    int unknownPlaces = 0;
    int loops = 0;
};

DemoCrosses CountDemoCrosses() {
    DemoWorld world;
    EXPECT_TRUE(BuildDemoWorld(kDemoSeed, kDemoBase, world));
    DemoCrosses counts;
    for (HorseCategory category : {StallionCategory, BroodmareCategory}) {
        EXPECT_EQ(OpenGameOn(world.memory, 1, world.addresses), ResultCode::Success);
        HorseRow* rows = nullptr;
        std::int32_t rowCount = 0;
        const HorseFilter everything{0, kNoRegionTest, kNoOwnerTest, 0, 0};
        EXPECT_EQ((category == StallionCategory ? ReadStallions : ReadBroodmares)(&rowCount, &rows,
                                                                                  everything),
                  ResultCode::Success);
        PedigreeTable table;
        EXPECT_EQ(table.Read(category, rows, rowCount, false), ResultCode::Success);
        CloseGame();
        for (std::int32_t i = 0; i < rowCount; ++i) {
            const FiveGenerations g = WalkAncestors(table, table.LineageOf(rows[i].tableIndex));
            for (const Cross& c : FindCrosses(g)) ++counts.notations[CrossNotation(c)];
            for (int place = kFirstAncestorPlace; place < kPlaceCount; ++place) {
                const AncestorPlace& p = g.places[static_cast<std::size_t>(place)];
                if (p.known) continue;
                ++counts.unknownPlaces;
                PedigreeRecord r{};
                if (p.index != kNoPedigree && IsHorseRecord(table, p.index, r)) ++counts.loops;
            }
        }
        FreeHorseRows(rows);
    }
    return counts;
}

}  // namespace

TEST(Pedigree, TheSimulatedWorldHasCrossesAndAFewUnknownAncestors) {
    const DemoCrosses counts = CountDemoCrosses();
    for (const char* notation : {"3×4", "4×3", "4×5", "5×4", "4・5×", "5×5"}) {
        EXPECT_GE(counts.notations.count(notation) ? counts.notations.at(notation) : 0, 10)
            << notation;
    }
    EXPECT_GT(counts.unknownPlaces, 0);  // behind the founders, the nameless record, the loop
    EXPECT_GT(counts.loops, 0);
}
