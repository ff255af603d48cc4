// A page's list as CSV: the shown columns in catalogue order whatever the display order, every
// cell as FormatCell gives it, the rows in their current order.
#include "pages/list_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "demo/world_builder.h"
#include "gamelink/game_link.h"
#include "presentation/cell_format.h"
#include "presentation/row_ordering.h"
#include "tests/support/memory_output.h"
#include "tests/support/whole_file.h"

namespace {

using demo::GameName;

// Records the columns and the display order a page would hand its list view.
class RecordingView : public ColumnListView {
public:
    // The index is ignored, so `headers` holds the order of insertion. Each header is copied into
    // a string and doesn't depend on the caller's buffer afterwards.
    void InsertColumn(std::int32_t, const char* header, std::int32_t, std::int32_t) override {
        headers.push_back(header);
    }
    // Copies the handed array, replacing any earlier order, so the test can look at it after the
    // call has returned.
    void SetColumnOrder(std::int32_t count, const std::int32_t* handed) override {
        order.assign(handed, handed + count);
    }
    std::vector<std::string> headers;
    std::vector<std::int32_t> order;
};

// Joins with bare commas and no CSV quoting, so it matches a written line only while no header or
// cell needs quotes.
std::string Join(const std::vector<std::string>& texts) {
    std::string line;
    for (std::size_t i = 0; i < texts.size(); ++i) line += (i > 0 ? "," : "") + texts[i];
    return line;
}

// Three stallions with different names and speeds, read as the stallion page reads them.
class StallionList : public ::testing::Test {
protected:
    // Builds a simulated game, reads its stallions into `rows`, then builds the page's columns
    // with a reversed display order. Each test starts from these rows, this table and the headers
    // kept by `view`.
    void SetUp() override {
        demo::WorldBuilder b;
        const auto pieceA = b.AddNamePiece(GameName("アロー"), GameName("Arrow"));
        const auto pieceB = b.AddNamePiece(GameName("スター"), GameName("Star"));
        const auto pieceC = b.AddNamePiece(GameName("ゴールデン"), GameName("Golden"));
        const std::uint16_t pieces[3] = {pieceA, pieceB, pieceC};
        // The speeds all differ, so a sort by speed has no ties and its reverse is exact.
        const std::uint32_t speeds[3] = {90, 120, 100};
        for (std::uint16_t slot = 0; slot < 3; ++slot) {
            const auto pedigree = b.AddPedigree({.namePiece1 = pieces[slot]});
            b.PutStallion(slot, {.abilityIndex = b.AddAbility({.speed = speeds[slot]}),
                                 .pedigreeIndex = pedigree,
                                 .age = slot});
        }
        ASSERT_TRUE(b.Build(0x10000000, world));
        ASSERT_EQ(demo::OpenWorld(world), ResultCode::Success);
        std::int32_t count = 0;
        HorseRow* read = nullptr;
        const ResultCode code = ReadStallions(&count, &read, {0, 0x08, 0x08, 0, 0});
        // Closed before the result is checked, because a failed ASSERT returns from SetUp at once
        // and would leave the game open.
        CloseGame();
        ASSERT_EQ(code, ResultCode::Success);
        // The rows are copied out before the array from ReadStallions is freed; from here on the
        // fixture uses only its own copy.
        rows.assign(read, read + count);
        FreeHorseRows(read);
        ASSERT_EQ(rows.size(), 3u);
        StampListIndices(rows.data(), 3);

        // A page whose user dragged its 34 columns into reverse display order.
        table.listView = &view;
        // The callback changes the order before the view receives it: entry 0 becomes 33, the
        // former last column, which the check below confirms.
        shown = BuildPageColumns(table, StallionCategory, [](ColumnTable&, ColumnOrder& order) {
            std::reverse(order, order + 34);
        });
        // The view is needed only while the columns are built; the exports and sorts in the tests
        // run with no list view attached.
        table.listView = nullptr;
        ASSERT_EQ(view.order.size(), 34u);
        ASSERT_EQ(view.order[0], 33);  // the dragged order reached the list view
    }

    // Writes `rows` as they stand at the moment of the call, so a sort between two calls shows in
    // the second text. The check is an EXPECT because ASSERT can't be used in a function that
    // returns a value.
    std::string Csv() {
        MemoryFile out;
        EXPECT_EQ(WriteRowsCsv(rows.data(), static_cast<std::int32_t>(rows.size()),
                               StallionCategory, table, out),
                  ResultCode::Success);
        return out.bytes;
    }

    // A data line made from FormatCell directly.
    std::string FormattedLine(const HorseRow& row) {
        std::vector<std::string> cells;
        // Walks list columns from 0 to shown - 1, never the dragged order, which makes this the
        // expected line in catalogue order.
        for (std::int32_t c = 0; c < shown; ++c) {
            char buffer[260];
            FormatCell(table, row, StallionCategory, c, buffer, sizeof buffer);
            cells.push_back(buffer);
        }
        return Join(cells);
    }

    DemoWorld world;
    std::vector<HorseRow> rows;
    ColumnTable table;
    RecordingView view;
    std::int32_t shown = 0;
};

TEST_F(StallionList, HeaderAndCellsInCatalogueOrderWhateverTheDisplayOrder) {
    const std::vector<std::string> lines = CrLfLines(Csv());
    // One header line and three rows.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], Join(view.headers));
    // Had the export followed the dragged order, the line would begin with column 33 instead of
    // 馬名.
    EXPECT_EQ(lines[0].rfind("馬名,齢,性,SP,", 0), 0u) << lines[0];
    EXPECT_EQ(view.headers.size(), static_cast<std::size_t>(shown));
    for (std::size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(lines[r + 1], FormattedLine(rows[r]));
    EXPECT_EQ(lines[1].rfind("アロー,", 0), 0u) << lines[1];
}

TEST_F(StallionList, RowsFollowTheirCurrentOrderAfterHeaderClicks) {
    SortHistory history;
    ResetSortHistory(history);
    const std::int32_t speedColumn = ListColumnOf(table, CatalogueColumn::Speed);
    // Sorts `rows` in place and records the click in `history`; the same history must go to the
    // next click for it to count as a second one on that column.
    SortByHeaderClick(history, speedColumn, table, StallionCategory, rows.data(), 3);
    const std::vector<std::string> once = CrLfLines(Csv());
    SortByHeaderClick(history, speedColumn, table, StallionCategory, rows.data(), 3);
    const std::vector<std::string> twice = CrLfLines(Csv());
    ASSERT_EQ(once.size(), 4u);
    ASSERT_EQ(twice.size(), 4u);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(twice[r + 1], FormattedLine(rows[r]));
        EXPECT_EQ(once[r + 1], twice[3 - r]) << "a second click reverses the order";
    }
}

TEST_F(StallionList, NoRowsGiveTheHeaderAloneAndTheFileMatchesTheStream) {
    MemoryFile out;
    // With a count of zero a null row pointer is accepted, and the header line still ends in CR
    // LF.
    EXPECT_EQ(WriteRowsCsv(nullptr, 0, StallionCategory, table, out), ResultCode::Success);
    EXPECT_EQ(out.bytes, Join(view.headers) + "\r\n");
    // A negative count is taken as no rows, never as a length.
    MemoryFile negative;
    EXPECT_EQ(WriteRowsCsv(rows.data(), -5, StallionCategory, table, negative),
              ResultCode::Success);
    EXPECT_EQ(negative.bytes, out.bytes);

    // A random number in the name keeps test runs that share the temporary directory from writing
    // to the same file.
    std::random_device random;
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("zelkor-list-" + std::to_string(random()) + ".csv");
    ASSERT_EQ(ExportRowsToCsv(rows.data(), 3, StallionCategory, table, file.c_str()),
              ResultCode::Success);
    const std::string bytes = ReadWholeFile(file);
    // Removed before the comparison, so a mismatch leaves no file behind.
    std::filesystem::remove(file);
    EXPECT_EQ(bytes, Csv());
}

}  // namespace
