// A page's column table over a real list control: the shown catalogue columns go into the list
// with their headers, widths and alignment, the stored order becomes the list's display order,
// and the widths the user leaves come back into the table.
#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h needs windows.h before it.
#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/framework.h"
#include "pages/list_column_view.h"
#include "pages/page_settings.h"
#include "presentation/column_table.h"
#include "resources/resource.h"

namespace {

// A stallion page's template with nothing but its list bound.
class ListHost : public CDialog {
public:
    ListHost() : CDialog(IDD_TAB_PAGE03) {}
    CListCtrl list;

protected:
    void DoDataExchange(CDataExchange& dx) override { DDX_Control(dx, IDC_HORSE_LIST, list); }
};

int ColumnFormat(const CListCtrl& list, int column) {
    LVCOLUMNW query{};
    query.mask = LVCF_FMT;
    SendMessageW(list.GetSafeHwnd(), LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&query));
    return query.fmt & LVCFMT_JUSTIFYMASK;
}

std::vector<int> DisplayOrder(const CListCtrl& list) {
    std::vector<int> order(static_cast<std::size_t>(list.GetColumnCount()));
    list.GetColumnOrderArray(order.data(), static_cast<int>(order.size()));
    return order;
}

TEST(PagesColumnView, TheTableFillsTheListAndTakesBackTheWidthsLeft) {
    InitCommonControlClasses();
    CDialog main(IDD_ZELKOR_DIALOG);
    ASSERT_TRUE(main.Create(nullptr));
    ListHost host;
    ASSERT_TRUE(host.Create(&main));
    ListColumnView view(host.list);
    ColumnTable table(&view);
    SetUpColumnTable(table, StallionCategory);

    std::int32_t order[kCatalogueColumnCount];
    SetCatalogueOrder(order);
    std::swap(order[0], order[2]);
    const std::int32_t shown = InsertColumns(table, StallionCategory, order);
    ASSERT_GT(shown, 3);
    ASSERT_EQ(host.list.GetColumnCount(), shown);
    for (int catalogue = 0; catalogue < kCatalogueColumnCount; ++catalogue) {
        const ColumnEntry& entry = table.entries[catalogue];
        if (entry.listColumn == kNoColumn) continue;
        SCOPED_TRACE(catalogue);
        EXPECT_EQ(host.list.GetColumnText(entry.listColumn), entry.header);
        EXPECT_EQ(host.list.GetColumnWidth(entry.listColumn), entry.width);
        EXPECT_EQ(ColumnFormat(host.list, entry.listColumn),
                  entry.alignment == RightAligned ? LVCFMT_RIGHT : LVCFMT_LEFT);
    }
    std::vector<int> expected(static_cast<std::size_t>(shown));
    for (int i = 0; i < shown; ++i) expected[static_cast<std::size_t>(i)] = i;
    std::swap(expected[0], expected[2]);
    EXPECT_EQ(DisplayOrder(host.list), expected);

    // An order for another number of columns is refused whole by the list.
    const std::int32_t tooShort[2] = {1, 0};
    view.SetColumnOrder(2, tooShort);
    EXPECT_EQ(DisplayOrder(host.list), expected);

    // The widths the user left come back into the shown columns' entries; hidden ones keep theirs.
    const ColumnEntry& hidden = table.Entry(CatalogueColumn::GrowthDegree);  // racehorses only
    ASSERT_EQ(hidden.listColumn, kNoColumn);
    const std::int16_t hiddenWidth = hidden.width;
    ASSERT_TRUE(host.list.SetColumnWidth(1, 222));
    ASSERT_TRUE(host.list.SetColumnWidth(2, 0));
    CaptureColumnWidths(&table, view);
    EXPECT_EQ(table.Entry(*CatalogueColumnOf(table, 1)).width, 222);
    EXPECT_EQ(table.Entry(*CatalogueColumnOf(table, 2)).width, 0);
    EXPECT_EQ(hidden.width, hiddenWidth);
}

}  // namespace
