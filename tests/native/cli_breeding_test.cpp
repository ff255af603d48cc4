// The pedigree and mating commands on the simulated world's snapshot, against the five
// generations that the builder's model gives: the 62 places with the unknown ones, the crosses in
// their order, and a mating list's partners with their foals' crosses and factor carriers; and the
// errors of a horse that no horse or several horses of the page are.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/text.h"
#include "cli/cli.h"
#include "demo/world.h"
#include "demo/world_builder.h"
#include "presentation/cell_format.h"
#include "tests/support/expected_pedigree.h"
#include "tests/support/expected_rows.h"
#include "tests/support/memory_console.h"

namespace fs = std::filesystem;

namespace {

// Leaves the region and owner tests off. The tests pick the horses they ask about from the rows it
// gives.
constexpr HorseFilter kEveryHorse{0xFF, kNoRegionTest, kNoOwnerTest, 0, 0};

// One world held twice: as the snapshot the commands read, and as the builder's model the expected
// values come from. The tests pass addresses computed from the model to commands that read the
// snapshot, so both must come from the same seed and base.
struct BreedingWorld {
    fs::path folder, file;
    demo::WorldBuilder builder;
    DemoWorld world;
    int status = -1;
    BreedingWorld() {
        std::random_device random;
        folder = fs::temp_directory_path() / ("zelkor-breeding-" + std::to_string(random()));
        fs::create_directories(folder);
        file = folder / "demo.zsnap";
        // Only stored here, because a fatal gtest assertion cannot be used in a constructor; SetUp
        // checks it before a test body runs.
        status = Zelkor({"demo-snapshot", file.string()}).status;
        DescribeDemoWorld(kDemoSeed, builder);
        builder.Build(kDemoBase, world);
    }
};

// Built on the first call and then shared, so the snapshot is written once for the suite. The
// object is never deleted; TearDownTestSuite removes just its folder.
BreedingWorld& World() {
    static BreedingWorld* world = new BreedingWorld;
    return *world;
}

class CliBreeding : public ::testing::Test {
protected:
    // Runs once, after the suite's last test. The error_code overload keeps a failed removal from
    // throwing.
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(World().folder, ignored);
    }
    void SetUp() override { ASSERT_EQ(World().status, kExitSuccess); }

    // Runs a breeding command on the snapshot; the lines of its CSV (code page 932).
    static std::vector<std::vector<std::string>> Csv(std::vector<std::string> args,
                                                     int expectedStatus = kExitSuccess) {
        args.push_back("--snapshot");
        args.push_back(World().file.string());
        CliRun run = Zelkor(args);
        EXPECT_EQ(run.status, expectedStatus) << run.console.errors;
        std::vector<std::vector<std::string>> lines;
        const std::string& bytes = run.console.out.bytes;
        // Cuts at CR LF, so a final line end adds no empty line: for "a,b\r\n" end is 3 and at
        // becomes 5, the size. Searching bytes is enough in code page 932, where no trail byte
        // equals a comma, CR or LF.
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t end = bytes.find("\r\n", at);
            const std::string line = bytes.substr(at, end - at);
            std::vector<std::string> fields;
            // Empty fields are kept: "x,,y" gives three. Quotes have no special meaning here, so a
            // field containing a comma would be split.
            for (std::size_t f = 0;;) {
                const std::size_t comma = line.find(',', f);
                fields.push_back(line.substr(f, comma - f));
                if (comma == std::string::npos) break;
                f = comma + 1;
            }
            lines.push_back(fields);
            // Needed for a last line without CR LF: npos + 2 wraps round to 1, and the loop would
            // start over.
            if (end == std::string::npos) break;
            at = end + 2;
        }
        return lines;
    }
};

// The form in which the tests name a horse on the command line. The errors are searched for this
// same text, so its upper-case digits matter. The longest result, "0xFFFFFFFF", takes 11 bytes
// with its terminator.
std::string Address(const HorseRow& row) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(row.horseAddress));
    return text;
}

std::string Name(const char* field) {
    char text[64];
    DecodeGameName(field, text, sizeof text);
    return text;
}

// The model's pedigree index of a stallion or broodmare row.
std::uint32_t OwnPedigree(HorseCategory category, const HorseRow& row) {
    // Whatever is not StallionCategory is looked up among the broodmares, so a young horse's row
    // must not be passed; its tableIndex belongs to another table.
    const demo::WorldBuilder& b = World().builder;
    return category == StallionCategory ? b.Stallions()[row.tableIndex].pedigreeIndex
                                        : b.Broodmares()[row.tableIndex].pedigreeIndex;
}

TEST_F(CliBreeding, APedigreeHasTheModelsKnownPlacesAndCrosses) {
    const demo::WorldBuilder& b = World().builder;
    const struct {
        const char* page;
        HorseCategory category;
    } pages[] = {{"stallions", StallionCategory},
                 {"broodmares", BroodmareCategory},
                 {"young", YoungHorseCategory}};
    for (const auto& page : pages) {
        const std::vector<HorseRow> rows =
            demo::ExpectedRows(b, World().world, page.category, kEveryHorse);
        // Takes a sample spread over the page: 100 rows give a step of 16 and the seven rows 0 to
        // 96. The page needs at least six rows, or the step would be 0.
        for (std::size_t i = 0; i < rows.size(); i += rows.size() / 6) {
            const HorseRow& row = rows[i];
            std::uint32_t sire = 0, dam = 0;
            // A young horse's record points at its parents' rows in the stallion and broodmare
            // tables, so their pedigree indexes take one more lookup. A stallion or broodmare has
            // its own pedigree record, which names them directly.
            if (page.category == YoungHorseCategory) {
                const demo::YoungHorseFields& y = b.YoungHorses()[row.tableIndex];
                sire = b.Stallions()[y.sireIndex].pedigreeIndex;
                dam = b.Broodmares()[y.damIndex].pedigreeIndex;
            } else {
                const demo::PedigreeFields& own = b.Pedigrees()[OwnPedigree(page.category, row)];
                sire = own.sirePedigreeIndex;
                dam = own.damPedigreeIndex;
            }
            const demo::ExpectedPedigree expected = demo::ExpectedFoal(b, sire, dam);
            const auto lines = Csv({"pedigree", page.page, Address(row)});
            ASSERT_EQ(lines.size(), 63u) << page.page << " " << Address(row);
            EXPECT_EQ(lines[0], (std::vector<std::string>{"位置", "世代", "馬名", "系統", "因子"}));
            EXPECT_EQ(lines[1][0], "父");
            EXPECT_EQ(lines[6][0], "母母");
            EXPECT_EQ(lines[62][0], "母母母母母");
            EXPECT_EQ(lines[62][1], "5");
            EXPECT_EQ(lines[1][2], Name(row.sireName));
            EXPECT_EQ(lines[2][2], Name(row.damName));
            for (int place = 2; place < 64; ++place) {
                const std::vector<std::string>& line = lines[static_cast<std::size_t>(place - 1)];
                // Compared in both directions: a known place shown as 不明 fails just as an unknown
                // place shown with a name does.
                EXPECT_EQ(line[2] == "不明", !expected.known[static_cast<std::size_t>(place)])
                    << Address(row) << " place " << place;
                if (line[2] == "不明") {
                    EXPECT_EQ(line[3], "");
                }
            }
            std::vector<std::string> crosses;
            for (const auto& line : Csv({"pedigree", page.page, Address(row), "--crosses"})) {
                // Picks the crosses out of the output by their three fields; the pedigree's own
                // lines have five. The first field is not compared, and the header passes through
                // the same join, becoming "クロス 血量".
                if (line.size() == 3) crosses.push_back(line[1] + " " + line[2]);
            }
            // Fatal, because front() and erase() below need an element.
            ASSERT_FALSE(crosses.empty());
            EXPECT_EQ(crosses.front(), "クロス 血量");
            crosses.erase(crosses.begin());
            EXPECT_EQ(crosses, expected.crosses) << page.page << " " << Address(row);
        }
    }
}

TEST_F(CliBreeding, AMatingListHoldsThePartnerPagesHorsesWithTheirFoalsCrosses) {
    const demo::WorldBuilder& b = World().builder;
    const struct {
        const char* side;
        HorseCategory category, partner;
        std::vector<std::string> boxes;
        HorseFilter partnerFilter;
        const char* header;
    } cases[] = {
        {"broodmares",
         BroodmareCategory,
         StallionCategory,
         {"--own"},
         HorseFilter{0, kNoRegionTest, kPlayerOwnerBit, 0, 0},
         "種牡馬"},
        {"stallions",
         StallionCategory,
         BroodmareCategory,
         {"--eu", "--own"},
         HorseFilter{0, kEuropeBit, kPlayerOwnerBit, 0, 0},
         "繁殖牝馬"},
    };
    for (const auto& c : cases) {
        const std::vector<HorseRow> horses =
            demo::ExpectedRows(b, World().world, c.category, kEveryHorse);
        // Any horse of the page would do; the partners' filter is not applied to it.
        const HorseRow& horse = horses[horses.size() / 3];
        // The filter must say the same as the command's boxes: --own is kPlayerOwnerBit and --eu
        // is kEuropeBit. The order counts too, since partner i is expected on line i + 1.
        const std::vector<HorseRow> partners =
            demo::ExpectedRows(b, World().world, c.partner, c.partnerFilter);
        std::vector<std::string> args = {"mating", c.side, Address(horse)};
        args.insert(args.end(), c.boxes.begin(), c.boxes.end());
        const auto lines = Csv(args);
        ASSERT_EQ(lines.size(), partners.size() + 1) << c.side;
        EXPECT_EQ(lines[0][0], c.header);
        EXPECT_EQ(lines[0][4], "インブリード");
        int withCrosses = 0;
        for (std::size_t i = 0; i < partners.size(); ++i) {
            const std::vector<std::string>& line = lines[i + 1];
            ASSERT_EQ(line.size(), 8u);
            EXPECT_EQ(line[0], Name(partners[i].name));
            const std::uint32_t mine = OwnPedigree(c.category, horse);
            const std::uint32_t theirs = OwnPedigree(c.partner, partners[i]);
            // ExpectedFoal takes the sire first, so the chosen horse is the second argument when
            // it is a broodmare and the first when it is a stallion.
            const demo::ExpectedPedigree foal = c.category == BroodmareCategory
                                                    ? demo::ExpectedFoal(b, theirs, mine)
                                                    : demo::ExpectedFoal(b, mine, theirs);
            EXPECT_EQ(line[6], std::to_string(foal.crosses.size())) << line[0];
            // The expected cross text ends in its share, so what follows the last space is
            // compared: "X 12.5" would give "12.5". A foal without crosses shows "－" instead.
            EXPECT_EQ(line[5], foal.crosses.empty()
                                   ? "－"
                                   : foal.crosses[0].substr(foal.crosses[0].rfind(' ') + 1));
            EXPECT_EQ(line[7], std::to_string(foal.factorCarriers)) << line[0];
            withCrosses += foal.crosses.empty() ? 0 : 1;
        }
        // Without a single cross in the list, the checks above would have compared only "－" and 0.
        EXPECT_GT(withCrosses, 0);
    }
}

TEST_F(CliBreeding, AMatingListSortsByItsHeaderClicks) {
    const std::vector<HorseRow> mares =
        demo::ExpectedRows(World().builder, World().world, BroodmareCategory, kEveryHorse);
    // The columns act like successive clicks, so the last one named is the main key and the
    // earlier one orders its ties. The names are passed as UTF-8, unlike the narrow literals,
    // which are code page 932.
    const auto lines = Csv({"mating", "broodmares", Address(mares[5]), "--sort",
                            reinterpret_cast<const char*>(u8"クロス数,最大血量")});
    ASSERT_GT(lines.size(), 3u);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        // "－" counts as 0, which std::stod could not parse, so partners without crosses belong at
        // the end.
        const double previous = std::stod(lines[i - 1][5] == "－" ? "0" : lines[i - 1][5]);
        const double share = std::stod(lines[i][5] == "－" ? "0" : lines[i][5]);
        EXPECT_GE(previous, share) << i;
        // Shares of 12.5, 12.5 and "－" with counts 2, 1 and 0 pass; counts of 1 and then 2 at the
        // same share fail.
        if (previous == share) {
            EXPECT_GE(std::stoi(lines[i - 1][6]), std::stoi(lines[i][6])) << i;
        }
    }
}

TEST_F(CliBreeding, AHorseThatNoHorseOrSeveralHorsesOfThePageAreIsAnError) {
    const demo::WorldBuilder& b = World().builder;
    const std::vector<HorseRow> mares =
        demo::ExpectedRows(b, World().world, BroodmareCategory, kEveryHorse);
    // Two mares of the same name, by the model.
    std::string shared;
    std::vector<std::string> addresses;
    for (std::size_t i = 0; i < mares.size() && shared.empty(); ++i) {
        for (std::size_t j = i + 1; j < mares.size(); ++j) {
            if (Name(mares[i].name) == Name(mares[j].name)) {
                shared = Name(mares[i].name);
                // Goes over the whole page again, since more than two mares may share the name and
                // the error has to list them all.
                for (const HorseRow& m : mares) {
                    if (Name(m.name) == shared) addresses.push_back(Address(m));
                }
                break;
            }
        }
    }
    // With no shared name the last part of this test would have nothing to ask for.
    ASSERT_FALSE(shared.empty());
    const std::string snapshot = World().file.string();
    const struct {
        std::vector<std::string> args;
        int status;
        const char* error;
    } cases[] = {
        {{"pedigree", "stallions"}, kExitUsage, "needs a page and a horse"},
        {{"pedigree", "stallions", "0x1"}, kExitUsage, "no horse of the"},
        {{"pedigree", "stallions", "0x1", "--sort", "SP"}, kExitUsage, "no --sort"},
        {{"mating", "young", "0x1"}, kExitUsage, "broodmares or stallions"},
        {{"mating", "broodmares", "0x1", "--age0"}, kExitUsage, "has no box"},
        {{"mating", "broodmares", Address(mares[0]), "--sort", "SP"}, kExitUsage, "no such column"},
    };
    // Address 0x1 stands for a horse the page does not have. Where such a case also has a wrong
    // option or page, the message looked for is about that and not the horse. The unknown column
    // is tried with a real mare, so the horse cannot be the cause.
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("--snapshot");
        args.push_back(snapshot);
        CliRun run = Zelkor(args);
        EXPECT_EQ(run.status, c.status) << run.console.errors;
        EXPECT_NE(run.console.errors.find(c.error), std::string::npos) << run.console.errors;
    }
    // A shared name lists the address of each horse that has it.
    CliRun run = Zelkor({"pedigree", "broodmares", Cp932ToUtf8(shared), "--snapshot", snapshot});
    EXPECT_EQ(run.status, kExitUsage);
    // Holds at least two addresses, as the name was taken from a matching pair.
    for (const std::string& address : addresses) {
        EXPECT_NE(run.console.errors.find(address), std::string::npos) << run.console.errors;
    }
}

}  // namespace
