// The refresh of a horse list page without its window: the order of its steps, what it leaves
// on success and on each failure, the sub-parameter total and the restored sort order.
#include "pages/page_refresh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "demo/world_builder.h"
#include "gamelink/game_link.h"
#include "pages/page_kind.h"
#include "presentation/column_table.h"
#include "tests/support/expected_rows.h"

namespace {

// Build and UnmappedAddress must be given the same base, or the address meant to be unmapped would
// not belong to the world under test.
constexpr std::uint32_t kBase = 0x10000000;

// A window stand-in that records what the refresh asks of it, and whether the game was open.
class RecordingSurface : public RefreshSurface {
public:
    // A null world stands for a game that is not running: OpenGame then answers with openResult.
    // The world is not owned and must outlive the surface.
    explicit RecordingSurface(DemoWorld* world) : world_(world) {}

    std::vector<std::string> steps;
    // Tests may change this before the refresh. The success test also passes it to ExpectedRows,
    // so that the expected rows and the refreshed ones go through the same filter.
    HorseFilter filter{0xFF, 0x08, 0x08, 0, 0};
    ResultCode openResult = ResultCode::Success;  // used when there is no world
    // Starts as true so that the check for false passes only if ShowRowCount really ran, and ran
    // with the game closed.
    bool gameOpenWhenCounted = true;

    void BeginRefresh() override { steps.push_back("begin"); }
    ResultCode OpenGame() override {
        steps.push_back("open");
        // With a world present openResult is ignored, so a test can set it for all its cases and
        // affect just those without a world.
        return world_ != nullptr ? demo::OpenWorld(*world_) : openResult;
    }
    HorseFilter CurrentFilter() override {
        steps.push_back("filter");
        return filter;
    }
    void ShowMessage(const char* text) override { steps.push_back(std::string("message ") + text); }
    void ShowRowCount(std::int32_t rowCount) override {
        // Sampled during the call, because looking at the link after the refresh could not tell
        // whether the game was closed before or after the rows were shown.
        gameOpenWhenCounted = IsGameOpen();
        steps.push_back("count " + std::to_string(rowCount));
    }
    void SetCaption(const char* caption) override {
        steps.push_back(std::string("caption ") + caption);
    }
    void EndRefresh() override { steps.push_back("end"); }

private:
    DemoWorld* world_;
};

// Five young horses whose speeds and stamina tie in pairs, so sorts on two columns show.
struct YoungWorld : ::testing::Test {
    void SetUp() override {
        // The speeds 50 and 70 each occur twice, so a sort by speed alone leaves ties.
        const std::uint32_t speeds[] = {50, 70, 50, 70, 60};
        // Each stamina occurs once, which lets a list of staminas identify the exact order of the
        // rows.
        const std::uint32_t staminas[] = {10, 20, 30, 40, 50};
        for (std::uint16_t slot = 0; slot < 5; ++slot) {
            // Power runs from 10 to 14, so the rows also differ in one of the summed
            // sub-parameters.
            const std::uint16_t ability = b.AddAbility({.speed = speeds[slot],
                                                        .stamina = staminas[slot],
                                                        .power = 10u + slot,
                                                        .flexibility = 60,
                                                        .burst = 50,
                                                        .guts = 40,
                                                        .wisdom = 30,
                                                        .trackAptitude = 3,
                                                        .growthType = 2,
                                                        .mentality = 20});
            // Slots 0, 3, 6, 9 and 12 leave gaps in the table, so a row's tableIndex and its
            // listIndex differ after the first row and cannot be mistaken for each other.
            b.PutYoungHorse(static_cast<std::uint16_t>(slot * 3), {.abilityIndex = ability});
        }
    }
    // The game link is shared by the whole program, so it is closed here even when a failed
    // assertion ends a test early.
    void TearDown() override { CloseGame(); }

    // Kept out of SetUp so that a test can still change the builder, as the failure test does with
    // OverrideGameValue. A failed assertion in here leaves only this helper, not the calling test.
    void Build() {
        ASSERT_TRUE(b.Build(kBase, world));
        BuildPageColumns(columns, YoungHorseCategory);
    }
    // Lists the rows in the order shown. After a failed refresh rowCount is 0, so the null rows
    // pointer is not touched.
    std::vector<std::uint32_t> Staminas() const {
        std::vector<std::uint32_t> out;
        for (std::int32_t i = 0; i < page.rowCount; ++i) out.push_back(page.rows[i].stamina);
        return out;
    }

    demo::WorldBuilder b;
    DemoWorld world;
    ColumnTable columns;
    PageRows page;
    const PageKind& young = *PageKindOfTab(0);
};

TEST_F(YoungWorld, ASuccessfulRefreshReadsEveryRowAndClosesTheGameBeforeShowingThem) {
    Build();
    RecordingSurface surface(&world);
    ASSERT_EQ(RefreshPage(young, columns, page, surface), ResultCode::Success);

    // Comparing the whole list also catches a step that is repeated, added or out of place.
    EXPECT_EQ(surface.steps, (std::vector<std::string>{"begin", "open", "filter", "count 5",
                                                       "caption 幼駒 5頭 - Zelkor", "end"}));
    EXPECT_FALSE(surface.gameOpenWhenCounted);
    const std::vector<HorseRow> expected =
        demo::ExpectedRows(b, world, YoungHorseCategory, surface.filter);
    // An assertion rather than an expectation, since the loop indexes the expected rows by the
    // same count.
    ASSERT_EQ(page.rowCount, 5);
    for (std::int32_t i = 0; i < page.rowCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(page.rows[i].tableIndex, expected[i].tableIndex) << "table order without a sort";
        EXPECT_EQ(page.rows[i].listIndex, i);
        // The seven sub-parameters as the reader gave them; track aptitude and growth type,
        // which stand between them in the row, are not counted.
        const HorseRow& e = expected[i];
        // No modulo is needed while the total stays below 256: the first row gives 10 + 60 + 50 +
        // 40 + 30 + 20 = 210 before health, the last one 214.
        EXPECT_EQ(page.rows[i].subParamTotal,
                  e.power + e.flexibility + e.burst + e.guts + e.wisdom + e.mentality + e.health);
        // With a track aptitude of 0 the total would be the same whether it was counted or not,
        // and the check above would prove less.
        EXPECT_NE(e.trackAptitude, 0);
    }
}

TEST(SubParamTotal, AddsTheSevenSubParametersAsAByte) {
    HorseRow row{};
    row.power = 200;
    row.flexibility = 100;
    row.burst = 1;
    row.guts = 2;
    row.wisdom = 3;
    row.mentality = 4;
    row.health = 5;
    row.trackAptitude = 77;  // between the others in the row, but no sub-parameter
    row.growthType = 9;
    // The sum is 315, which wraps to 59. Counting track aptitude and growth type as well would
    // give 401, which wraps to 145, so the two mistakes cannot hide in the wrap.
    EXPECT_EQ(SubParamTotal(row), (200 + 100 + 1 + 2 + 3 + 4 + 5) % 256);
}

TEST_F(YoungWorld, FailuresShowTheirMessageAndLeaveNoRowsWithTheGameClosed) {
    // A young-horse growth table that cannot be read fails the read only with "成長反映".
    b.OverrideGameValue(12, demo::WorldBuilder::UnmappedAddress(kBase));
    b.OverrideGameValue(13, demo::WorldBuilder::UnmappedAddress(kBase));
    Build();
    // The page is filled first, so that each failure is tested against a page that has held rows
    // and a sort history.
    RecordingSurface fine(&world);
    ASSERT_EQ(RefreshPage(young, columns, page, fine), ResultCode::Success);
    ASSERT_EQ(page.rowCount, 5);
    // One click moves the history away from its initial state. Otherwise a refresh that reset the
    // history on failure would go unnoticed.
    SortByHeaderClick(page.history, ListColumnOf(columns, CatalogueColumn::Age), columns,
                      YoungHorseCategory, page.rows, page.rowCount);
    const SortHistory before = page.history;

    struct Case {
        const char* what;
        bool gameRuns;
        std::vector<std::string> steps;
        ResultCode result;
    };
    const Case cases[] = {
        {"no game",
         false,
         {"begin", "open", "message WinningPost8のプロセスが見つかりません。", "count 0",
          "caption 幼駒 0頭 - Zelkor", "end"},
         ResultCode::ProcessNotFound},
        {"the reader fails",
         true,
         {"begin", "open", "filter", "message メモリの読み込みに失敗しました。", "count 0",
          "caption 幼駒 0頭 - Zelkor", "end"},
         ResultCode::MemoryReadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a world the refresh stops at "open" and never asks for the filter. With one,
        // opening succeeds and the reader fails later, on the growth tables.
        RecordingSurface surface(c.gameRuns ? &world : nullptr);
        surface.openResult = ResultCode::ProcessNotFound;
        // Growth has to be on for the unreadable tables to matter: the refresh above succeeded in
        // the same world with it off.
        surface.filter.applyGrowth = 1;
        EXPECT_EQ(RefreshPage(young, columns, page, surface), c.result);
        EXPECT_EQ(surface.steps, c.steps);
        EXPECT_EQ(page.rows, nullptr) << "the old rows are gone, not shown again";
        EXPECT_EQ(page.rowCount, 0);
        EXPECT_FALSE(IsGameOpen());
        // The history is compared with the copy taken before the loop, so the second case also
        // shows that the first one left it alone.
        EXPECT_EQ(0, std::memcmp(&page.history, &before, sizeof before)) << "the history stays";
    }
}

TEST_F(YoungWorld, ARefreshRestoresTheOrderOfTheHeaderClicks) {
    Build();
    RecordingSurface surface(&world);
    ASSERT_EQ(RefreshPage(young, columns, page, surface), ResultCode::Success);

    // Sorting takes a column's position in this page's list, so the catalogue column is looked up
    // in the table built for the page.
    const std::int32_t speedColumn = ListColumnOf(columns, CatalogueColumn::Speed);
    const std::int32_t staminaColumn = ListColumnOf(columns, CatalogueColumn::Stamina);
    // Stamina descending (own order, then reversed), then speed: ties in speed keep the
    // stamina order.
    SortByHeaderClick(page.history, staminaColumn, columns, YoungHorseCategory, page.rows,
                      page.rowCount);
    // The direction of the first click is recorded rather than assumed. As no two staminas are
    // equal, the second click must give its exact reverse.
    const std::vector<std::uint32_t> staminaOwnOrder = Staminas();
    SortByHeaderClick(page.history, staminaColumn, columns, YoungHorseCategory, page.rows,
                      page.rowCount);
    EXPECT_EQ(Staminas(),
              std::vector<std::uint32_t>(staminaOwnOrder.rbegin(), staminaOwnOrder.rend()));
    SortByHeaderClick(page.history, speedColumn, columns, YoungHorseCategory, page.rows,
                      page.rowCount);
    // If stamina runs from 50 down to 10 before the speed click, the two horses with speed 70 show
    // 40 before 20, and the two with speed 50 show 30 before 10.
    const std::vector<std::uint32_t> shown = Staminas();

    // The page keeps its history between the refreshes while the rows are read anew, so the same
    // order can come only from applying the history again.
    RecordingSurface again(&world);
    ASSERT_EQ(RefreshPage(young, columns, page, again), ResultCode::Success);
    EXPECT_EQ(Staminas(), shown);
    // Row numbers follow the order on screen, so they count up from 0 even after sorting.
    for (std::int32_t i = 0; i < page.rowCount; ++i) EXPECT_EQ(page.rows[i].listIndex, i);
}

TEST(PageCaption, EachPageNamesItsCategoryCountAndTheProgram) {
    const struct {
        int tab;
        std::int32_t rows;
        const char* caption;
    } cases[] = {
        {0, 0, "幼駒 0頭 - Zelkor"},
        {1, 6080, "競走馬 6080頭 - Zelkor"},
        {2, 17, "種牡馬 17頭 - Zelkor"},
        {3, 10000, "繁殖牝馬 10000頭 - Zelkor"},
    };
    for (const auto& c : cases) {
        char caption[kCaptionSize];
        FormatPageCaption(*PageKindOfTab(c.tab), c.rows, caption, sizeof caption);
        EXPECT_STREQ(caption, c.caption);
    }
    // A small buffer is cut and terminated.
    char small[5] = {'x', 'x', 'x', 'x', 'x'};
    // The caption needs more than five bytes. Since the buffer was filled with 'x', a terminator
    // in its last place must have been written by the call.
    FormatPageCaption(*PageKindOfTab(0), 3, small, sizeof small);
    EXPECT_EQ(small[4], '\0');
    // Valid tabs are 0 to 3. The lookups elsewhere dereference the result directly and so must
    // stay within that range.
    EXPECT_EQ(PageKindOfTab(-1), nullptr);
    EXPECT_EQ(PageKindOfTab(4), nullptr);
}

TEST(PageExportName, EachPageSuggestsItsTabTextAsACsvFile) {
    // Unlike the caption, the file name carries neither the row count nor the program name.
    const struct {
        int tab;
        const char* name;
    } cases[] = {
        {0, "幼駒.csv"},
        {1, "競走馬.csv"},
        {2, "種牡馬.csv"},
        {3, "繁殖牝馬.csv"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExportFileName(*PageKindOfTab(c.tab)), c.name) << c.tab;
}

}  // namespace
