// The four pages against the simulated game: what "更新" lists, the caption, the cells, the
// boxes, the header sorts and a refresh without the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo/simulated_game.h"
#include "pages/page_filter.h"
#include "pages/page_refresh.h"
#include "presentation/cell_format.h"
#include "tests/windows/pages_window_harness.h"

namespace {

// The tests drive the real window through tab, box and header clicks and compare the page's rows
// and the list's texts with what DemoExpectation works out from the same simulated game. The
// fixture's members depend on their order: the expectation is built from the running game, and the
// window opens on the settings path made just before it. Destruction runs backwards, so the window
// goes before the game. SetUp checks all three, and a failure there skips the test body. The
// PagesWithoutGame tests do not use the fixture and start no game.
struct PagesWithGame : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(game.Running()) << Utf8FromWide(game.Error());
        ASSERT_TRUE(expectation.Built());
        ASSERT_TRUE(window.opened);
    }
    SimulatedGame game;
    DemoExpectation expectation{game};
    std::wstring settings = FreshSettingsFile();
    ZelkorWindow window{settings};
};

// The text of every list column of item `item` as the list shows it.
std::vector<std::string> ShownCells(CListCtrl& list, int item) {
    std::vector<std::string> cells;
    for (int column = 0; column < list.GetColumnCount(); ++column)
        cells.push_back(list.GetItemText(item, column));
    return cells;
}

// The row is taken by value because its total is overwritten before formatting; the caller's
// expected row stays as it was. Each text goes through the page's own column table, so the result
// lines up with ShownCells column by column.
std::vector<std::string> FormattedCells(CHorseListPage& page, HorseRow row) {
    row.subParamTotal = SubParamTotal(row);
    std::vector<std::string> cells;
    for (int column = 0; column < page.ListView().GetColumnCount(); ++column) {
        char text[256];
        FormatCell(page.Columns(), row, page.Kind().category, column, text, sizeof text);
        cells.push_back(text);
    }
    return cells;
}

TEST_F(PagesWithGame, EachPageListsWhatItsReaderMustReturn) {
    const char* captions[4] = {"幼駒 %zu頭 - Zelkor", "競走馬 %zu頭 - Zelkor",
                               "種牡馬 %zu頭 - Zelkor", "繁殖牝馬 %zu頭 - Zelkor"};
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        CHorseListPage& page = window.dialog.Page(tab);
        window.ClickTab(tab);
        ASSERT_EQ(window.dialog.CurrentTab(), tab);
        ASSERT_TRUE(page.IsWindowVisible());
        window.Refresh(tab);

        const std::vector<HorseRow> expected =
            expectation.Rows(page.Kind().category, kNoBoxes[tab]);
        // An empty expectation must stop the test here: expected.size() - 1 below would wrap
        // around to a huge index.
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(page.RowCount(), static_cast<std::int32_t>(expected.size()));
        EXPECT_EQ(page.ListView().GetItemCount(), page.RowCount());
        char caption[64];
        std::snprintf(caption, sizeof caption, captions[tab], expected.size());
        EXPECT_EQ(window.Caption(), caption);
        EXPECT_EQ(DifferenceFromExpectedRows(page, expected), "");
        // The first, a middle and the last horse show their own texts in every column.
        for (std::size_t i : {std::size_t{0}, expected.size() / 2, expected.size() - 1}) {
            // With 5 rows i is 0, 2 and 4; with a single row it is 0 three times.
            SCOPED_TRACE(i);
            EXPECT_EQ(ShownCells(page.ListView(), static_cast<int>(i)),
                      FormattedCells(page, expected[i]));
        }
        // Rows count from zero, so RowCount() is the first index without a horse.
        EXPECT_EQ(page.ListView().GetItemText(page.RowCount(), 0), "") << "past the rows";
        EXPECT_TRUE(page.IsWindowEnabled()) << "the page takes input again";
    }
    // Switching back shows the page's last count without reading again.
    window.ClickTab(0);
    // The caption last named the broodmares, so the click on the tab alone must have rewritten it.
    char caption[64];
    std::snprintf(caption, sizeof caption, captions[0],
                  static_cast<std::size_t>(window.dialog.Page(0).RowCount()));
    EXPECT_EQ(window.Caption(), caption);
}

TEST_F(PagesWithGame, TheBoxesChangeWhatIsRead) {
    // Racehorses with only "古": ages 4 and over; then "日" as well.
    window.ClickTab(1);
    window.Click(1, kBox7Id);
    window.Refresh(1);
    EXPECT_EQ(window.dialog.Page(1).RowCount(),
              static_cast<std::int32_t>(
                  expectation.Rows(RacehorseCategory, {0x30, 0x08, 0x08, 0, 0}).size()));
    // Box 7 stays ticked from the step above, so only the second filter value changes, from 0x08
    // to 0x01.
    window.Click(1, kJapanBoxId);
    window.Refresh(1);
    const std::vector<HorseRow> japaneseOld =
        expectation.Rows(RacehorseCategory, {0x30, 0x01, 0x08, 0, 0});
    // The counts must agree before the loop below may index the page's rows by the expected ones.
    ASSERT_EQ(window.dialog.Page(1).RowCount(), static_cast<std::int32_t>(japaneseOld.size()));
    // Fewer horses than without boxes proves that the filter took effect; otherwise a world where
    // all of them match would pass too.
    EXPECT_LT(japaneseOld.size(), expectation.Rows(RacehorseCategory, kNoBoxes[1]).size());
    // Equal table indexes show the same horses in the same order, which a matching count alone
    // would not.
    for (std::size_t i = 0; i < japaneseOld.size(); ++i)
        ASSERT_EQ(window.dialog.Page(1).Rows()[i].tableIndex, japaneseOld[i].tableIndex);

    // Stallions with "自" and "海外馬カナ".
    window.ClickTab(2);
    window.Click(2, kOwnBoxId);
    window.Click(2, kKanaBoxId);
    window.Refresh(2);
    EXPECT_EQ(window.dialog.Page(2).RowCount(),
              static_cast<std::int32_t>(
                  expectation.Rows(StallionCategory, {0, 0x08, 0x01, 0, 1}).size()));

    // Young horses with "セ": the other boxes go grey but still count.
    window.ClickTab(0);
    // This box is ticked while it is still enabled; the click on box 7 then greys it with its tick
    // in place.
    window.Click(0, kJapanBoxId);
    window.Click(0, kBox7Id);
    for (int id : {kJapanBoxId, kAmericaBoxId, kEuropeBoxId, kOwnBoxId, kAgeBox1Id, kAgeBox2Id})
        EXPECT_FALSE(window.Enabled(0, id)) << id;
    EXPECT_TRUE(window.Enabled(0, kGrowthBoxId));
    window.Refresh(0);
    EXPECT_EQ(window.dialog.Page(0).RowCount(),
              static_cast<std::int32_t>(
                  expectation.Rows(YoungHorseCategory, {0xFF, 0x01, 0x04, 0, 0}).size()));
    window.Click(0, kBox7Id);
    EXPECT_TRUE(window.Enabled(0, kJapanBoxId));
    EXPECT_TRUE(window.Checked(0, kJapanBoxId)) << "only the enabled state changed";
}

// The speeds of the page's rows in list order.
std::vector<int> Column(const CHorseListPage& page, std::uint8_t HorseRow::*field) {
    // The field is a pointer to member, so the same loop serves speed and stamina.
    std::vector<int> values;
    for (std::int32_t i = 0; i < page.RowCount(); ++i) values.push_back(page.Rows()[i].*field);
    return values;
}

// The horse numbers are read from the list itself and serve as a fingerprint of its order: two
// rows of equal speed that change places still show up.
std::vector<std::string> ShownNumbers(CListCtrl& list, int numberColumn) {
    std::vector<std::string> numbers;
    for (int i = 0; i < list.GetItemCount(); ++i)
        numbers.push_back(list.GetItemText(i, numberColumn));
    return numbers;
}

TEST_F(PagesWithGame, HeaderClicksSortBuildUpAndSurviveARefresh) {
    const int tab = 2;  // stallions
    window.ClickTab(tab);
    window.Refresh(tab);
    CHorseListPage& page = window.dialog.Page(tab);
    ASSERT_GT(page.RowCount(), 10);
    // Headers are clicked by list column, which the page's table has to supply for each catalogue
    // column.
    const std::int32_t speed = ListColumnOf(page.Columns(), CatalogueColumn::Speed);
    const std::int32_t stamina = ListColumnOf(page.Columns(), CatalogueColumn::Stamina);
    const std::int32_t number = ListColumnOf(page.Columns(), CatalogueColumn::HorseNumber);

    window.ClickHeader(tab, speed);
    const std::vector<int> first = Column(page, &HorseRow::speed);
    // Ascending when read backwards means descending: 90, 80, 80 reads 80, 80, 90. The test
    // accepts either direction for the first click.
    const bool descending = std::is_sorted(first.rbegin(), first.rend());
    EXPECT_TRUE(descending || std::is_sorted(first.begin(), first.end()));
    // Speeds that are all equal would count as sorted both ways; different ends rule that out.
    EXPECT_NE(first.front(), first.back());
    const std::vector<std::string> firstShown = ShownNumbers(page.ListView(), number);

    window.ClickHeader(tab, speed);  // the reverse
    const std::vector<int> second = Column(page, &HorseRow::speed);
    // Only speeds are compared here, so the order within a tie does not matter; the third click
    // below is checked by horse number, ties included.
    EXPECT_EQ(second, std::vector<int>(first.rbegin(), first.rend()));
    window.ClickHeader(tab, speed);  // own order again, and the same rows in the same places
    EXPECT_EQ(ShownNumbers(page.ListView(), number), firstShown);

    // Stamina, then speed: rows of equal speed keep the stamina order.
    window.ClickHeader(tab, stamina);
    window.ClickHeader(tab, speed);
    const std::vector<int> speeds = Column(page, &HorseRow::speed);
    const std::vector<int> staminas = Column(page, &HorseRow::stamina);
    std::size_t tiedRuns = 0;
    for (std::size_t start = 0; start < speeds.size();) {
        // Speeds 80, 80, 75, 70, 70 give the runs [0, 2), [2, 3) and [3, 5), two of them tied. The
        // inner loop always passes at least the element at start, so the outer one ends.
        std::size_t end = start;
        while (end < speeds.size() && speeds[end] == speeds[start]) ++end;
        if (end - start > 1) ++tiedRuns;
        const std::vector<int> run(staminas.begin() + static_cast<long>(start),
                                   staminas.begin() + static_cast<long>(end));
        EXPECT_TRUE(std::is_sorted(run.begin(), run.end()) ||
                    std::is_sorted(run.rbegin(), run.rend()));
        start = end;
    }
    // Without ties each run holds one horse and is trivially sorted, so the check above would
    // prove nothing.
    EXPECT_GT(tiedRuns, 0u) << "the world should have horses of equal speed";
    const std::vector<std::string> shown = ShownNumbers(page.ListView(), number);

    window.Refresh(tab);
    EXPECT_EQ(ShownNumbers(page.ListView(), number), shown) << "the refresh restores the order";
}

TEST(PagesWithoutGame, ARefreshShowsTheMessageAndLeavesTheListEmpty) {
    ZelkorWindow window(FreshSettingsFile());
    ASSERT_TRUE(window.opened);
    // The answerer has to exist before the refresh, because a modal message holds this thread
    // until it is answered. It is joined before its messages are read.
    DialogAnswerer answer;
    window.Refresh(0);
    Sleep(200);
    answer.Join();
    EXPECT_EQ(answer.Messages(),
              std::vector<std::string>{"WinningPost8のプロセスが見つかりません。"});
    EXPECT_EQ(window.dialog.Page(0).RowCount(), 0);
    EXPECT_EQ(window.List(0).GetItemCount(), 0);
    EXPECT_EQ(window.Caption(), "幼駒 0頭 - Zelkor");
    EXPECT_TRUE(window.dialog.Page(0).IsWindowEnabled());
}

TEST(PagesWithoutGame, EnterAndEscNeverCloseAPageAndEnterLeavesTheMainWindow) {
    ZelkorWindow window(FreshSettingsFile());
    ASSERT_TRUE(window.opened);
    CHorseListPage& page = window.dialog.Page(0);
    page.SendMessage(WM_COMMAND, IDCANCEL);
    page.SendMessage(WM_COMMAND, IDOK);
    window.dialog.SendMessage(WM_COMMAND, IDOK);
    // Pumping first lets a close that was only posted take effect before the windows are checked.
    PumpMessages();
    EXPECT_TRUE(page.IsWindow());
    EXPECT_TRUE(page.IsWindowVisible());
    EXPECT_TRUE(window.dialog.IsWindow());
    // Esc where the tab control has the focus ends the program's window.
    window.dialog.SendMessage(WM_COMMAND, IDCANCEL);
    PumpMessages();
    EXPECT_FALSE(window.dialog.IsWindow());
}

}  // namespace
