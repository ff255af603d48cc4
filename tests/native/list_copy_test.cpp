// The text Ctrl+C copies from a list: header then selected rows, in display column order and
// list row order, tab-separated with CR LF line ends.
#include "pages/list_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A list of three columns and four rows held as texts.
class TableList : public CsvListSource {
public:
    int ColumnCount() override { return static_cast<int>(headers.size()); }
    int RowCount() override { return static_cast<int>(cells.size()); }
    // The text is replaced, not appended to, and the index is used unchecked, so an order entry
    // such as 7 or -2 has to be dropped by ListCopyText before it asks for a header.
    void HeaderText(int column, std::string& text) override {
        text = headers[static_cast<std::size_t>(column)];
    }
    // Row and column are unchecked too: selected rows -1 and 9 must never reach this call.
    void CellText(int row, int column, std::string& text) override {
        text = cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }

    std::vector<std::string> headers{"馬名", "齢", "性"};
    std::vector<std::vector<std::string>> cells{{"アイ", "2", "牡"},
                                                {"ミカ", "3", "牝"},
                                                {"ミソラ", "4", "牡"},
                                                {"タブ\tと\r\n改行", "5", ""}};
};

// `order` holds list-column indices in display order and `selected` holds row indices as handed
// over, possibly unsorted or repeated.
struct CopyCase {
    const char* name;
    std::vector<int> order;
    std::vector<int> selected;
    std::string expected;
};

TEST(ListCopyText, CopiesTheHeaderAndTheSelectedRowsAsTheListShowsThem) {
    // In the first case order {2, 0, 1} puts 性 first, and selection {2, 0} still gives row 0
    // before row 2. In the cell with breaks each character becomes its own space, so CR LF leaves
    // two.
    const CopyCase cases[] = {
        {"rows in list order, columns in display order",
         {2, 0, 1},
         {2, 0},
         "性\t馬名\t齢\r\n牡\tアイ\t2\r\n牡\tミソラ\t4\r\n"},
        {"an empty order is the list-column order",
         {},
         {1},
         "馬名\t齢\t性\r\n"
         "ミカ\t3\t牝\r\n"},
        {"a row selected twice is copied once; rows outside the list are left out",
         {0},
         {1, 1, -1, 9},
         "馬名\r\nミカ\r\n"},
        {"an order entry naming no column is left out", {1, 7, -2}, {0}, "齢\r\n2\r\n"},
        {"tabs and line breaks inside a cell become spaces; an empty cell stays a field",
         {0, 1, 2},
         {3},
         "馬名\t齢\t性\r\nタブ と  改行\t5\t\r\n"},
        {"no row selected copies nothing", {0, 1, 2}, {}, ""},
        {"only rows outside the list copy nothing", {0, 1, 2}, {4, -1}, ""},
    };
    for (const CopyCase& c : cases) {
        TableList list;
        EXPECT_EQ(ListCopyText(list, c.order, c.selected), c.expected) << c.name;
    }
}

}  // namespace
