// Tests of the column catalogue: the columns each page inserts and their numbering, the defaults,
// saved widths and order reaching the list view, and list columns mapped to catalogue columns.
#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "horses/horse_row.h"
#include "presentation/column_table.h"

namespace {

// Records what the table asks of the list view.
class RecordingListView : public ColumnListView {
public:
    // One InsertColumn call as received. The header is a copied string, so later checks do not
    // depend on the pointer that was passed in.
    struct Column {
        std::int32_t position;
        std::string header;
        std::int32_t width;
        std::int32_t alignment;
    };
    void InsertColumn(std::int32_t position, const char* header, std::int32_t width,
                      std::int32_t alignment) override {
        // Appended in call order without using the position, so a test that compares position with
        // the index here also proves that columns arrive from left to right.
        columns.push_back({position, header, width, alignment});
    }
    void SetColumnOrder(std::int32_t count, const std::int32_t* order) override {
        // Copies exactly count values, so the vector's size shows how many the table handed over.
        // A second call would replace the first, which is why the calls are counted as well.
        handedOrder.assign(order, order + count);
        ++orderCalls;
    }
    std::vector<Column> columns;
    std::vector<std::int32_t> handedOrder;
    int orderCalls = 0;
};

// The undisturbed order 0, 1, 2 and so on, in which each place holds its own column number.
std::vector<std::int32_t> Identity(int count) {
    std::vector<std::int32_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// Both ends are included: Range(0, 16) gives 17 values.
std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i) r.push_back(i);
    return r;
}

// Puts the parts one after another without sorting or removing duplicates, so callers list them in
// ascending order to get catalogue order.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct PageCase {
    HorseCategory category;
    std::vector<int> shown;  // catalogue indices, in catalogue order
    // Expected header of the price entry, checked on every page, even the racehorse page, whose
    // shown list leaves that column out.
    const char* priceHeader;
};

}  // namespace

TEST(ColumnCatalogue, EachPageShowsItsColumnsNumberedInCatalogueOrder) {
    // clang-format off
    const PageCase pages[] = {
        {YoungHorseCategory,
         Join({Range(0, 16), {18}, Range(24, 29), Range(31, 33), Range(35, 37), Range(40, 46),
               Range(48, 52)}),
         "評価額"},
        {RacehorseCategory,
         Join({Range(0, 21), Range(23, 33), {35, 36}, Range(40, 43), {45, 46}, Range(48, 52)}),
         "評価額"},
        {StallionCategory,
         Join({Range(0, 16), {24, 31}, Range(33, 36), Range(40, 44), {46}, Range(48, 52)}),
         "種付け料"},
        {BroodmareCategory, Join({Range(0, 16), {24, 31}, Range(33, 44), {46}, Range(48, 52)}),
         "評価額"},
    };
    // clang-format on
    const std::size_t expectedCounts[] = {42, 46, 34, 37};
    for (int p = 0; p < 4; ++p) {
        const PageCase& page = pages[p];
        SCOPED_TRACE(static_cast<int>(page.category));
        // Checks the hand-written list against a separately written count first. For the young
        // horse page that is 17 + 1 + 6 + 3 + 3 + 7 + 5 = 42.
        ASSERT_EQ(page.shown.size(), expectedCounts[p]);
        RecordingListView view;
        ColumnTable table(&view);
        const std::int32_t k = BuildPageColumns(table, page.category);

        ASSERT_EQ(k, static_cast<std::int32_t>(page.shown.size()));
        // Inverts the shown list: a catalogue column gets its place among the shown ones, and
        // hidden ones keep kNoColumn. On the stallion page, catalogue column 24 follows 0 to 16
        // and so becomes list column 17.
        std::vector<std::int32_t> expectedList(kCatalogueColumnCount, kNoColumn);
        for (std::size_t i = 0; i < page.shown.size(); ++i) {
            expectedList[page.shown[i]] = static_cast<std::int32_t>(i);
        }
        for (int c = 0; c < kCatalogueColumnCount; ++c) {
            EXPECT_EQ(table.entries[c].listColumn, expectedList[c]) << "catalogue column " << c;
        }
        // Fatal on a mismatch, because the loop below indexes the recorded columns by the expected
        // size.
        ASSERT_EQ(view.columns.size(), page.shown.size());
        for (std::size_t i = 0; i < page.shown.size(); ++i) {
            EXPECT_EQ(view.columns[i].position, static_cast<std::int32_t>(i));
            EXPECT_EQ(view.columns[i].header, table.entries[page.shown[i]].header);
        }
        EXPECT_EQ(view.columns[0].header, "馬名");
        EXPECT_EQ(std::string(table.Entry(CatalogueColumn::Price).header), page.priceHeader);
        EXPECT_EQ(view.handedOrder, Identity(k));
    }
}

TEST(ColumnCatalogue, DefaultsOfSelectedColumns) {
    struct Expected {
        CatalogueColumn column;
        const char* header;
        // A bit mask of the pages that show the column: 1 young horses, 2 racehorses, 4 stallions,
        // 8 broodmares. So 15 is every page, 13 is all but racehorses, and 0 is none.
        std::uint16_t categories;
        std::int16_t width;
        std::int32_t alignment;
    };
    using enum CatalogueColumn;
    const Expected cases[] = {
        {HorseName, "馬名", 15, 180, 0},
        {Age, "齢", 15, 27, 1},
        {Speed, "SP", 15, 30, 0},
        {SubParamTotal, "サ", 15, 27, 1},
        {GrowthType, "成型", 15, 54, 0},
        {GrowthDegree, "成度", 2, 33, 1},
        {Longevity, "寿", 3, 33, 1},
        {ConditionTrend, "向", 2, 27, 1},
        {Unknown, "??", 0, 33, 1},
        {GrowthLimit, "成限", 3, 33, 0},
        {DistanceAptitude, "距離適正", 15, 75, 0},
        {Factors, "因子", 12, 40, 0},
        {AmuletRank, "守", 9, 27, 0},
        {Conception, "受胎", 8, 40, 0},
        {MatedStallion, "種付け種牡馬", 8, 180, 0},
        {FemaleLine, "牝系", 15, 180, 0},
        {Price, "評価額", 13, 60, 1},
        {Owner, "馬主", 3, 40, 1},
        {Farm, "繁養牧場", 15, 33, 1},
        {Region, "地域", 0, 27, 0},
        {Historical, "史", 15, 27, 0},
        {HorseAddress, "馬アドレス", 15, 85, 1},
        {AbilityAddress, "能アドレス", 15, 85, 1},
    };
    ColumnTable table;
    // Only the defaults are set up and nothing is inserted, so every entry checked below must
    // still have kNoColumn, even those this page would show. The category matters for the price
    // header, which differs on the stallion page.
    SetUpColumnTable(table, BroodmareCategory);
    for (const Expected& e : cases) {
        SCOPED_TRACE(IndexOf(e.column));
        const ColumnEntry& entry = table.Entry(e.column);
        EXPECT_EQ(entry.listColumn, kNoColumn);
        EXPECT_EQ(std::string(entry.header), e.header);
        EXPECT_EQ(entry.categories, e.categories);
        EXPECT_EQ(entry.width, e.width);
        EXPECT_EQ(entry.alignment, e.alignment);
    }
}

// A page's saved layout comes between the catalogue defaults and the insertion.
TEST(ColumnCatalogue, SavedWidthsAndOrderReachTheListViewWidthsSignExtended) {
    RecordingListView view;
    ColumnTable table(&view);
    // The callback runs after the defaults are filled in and before any column is inserted, so it
    // sees the default width 180 and its own changes reach the list view.
    BuildPageColumns(table, StallionCategory, [](ColumnTable& saved, ColumnOrder& order) {
        EXPECT_EQ(saved.Entry(CatalogueColumn::HorseName).width, 180);
        // The order array covers the whole catalogue, not just the 34 columns this page shows.
        EXPECT_EQ(std::vector<std::int32_t>(order, order + kCatalogueColumnCount),
                  Identity(kCatalogueColumnCount));
        saved.Entry(CatalogueColumn::HorseName).width = 250;
        saved.Entry(CatalogueColumn::Speed).width = -5;
        std::swap(order[0], order[3]);  // "SP" dragged in front of "馬名"
    });
    EXPECT_EQ(view.columns[0].width, 250);
    // The entry's width is 16 bits and the list view takes 32, so -5 must arrive as -5 and not as
    // 65535 - 4 = 65531. Catalogue columns 0 to 16 are all shown here, so Speed is also list
    // column 3.
    EXPECT_EQ(view.columns[3].width, -5);
    EXPECT_EQ(view.columns[1].alignment, RightAligned);
    EXPECT_EQ(view.columns[2].alignment, LeftAligned);
    EXPECT_EQ(view.handedOrder.size(), 34u);
    EXPECT_EQ((std::vector<std::int32_t>(view.handedOrder.begin(), view.handedOrder.begin() + 4)),
              (std::vector<std::int32_t>{3, 1, 2, 0}));
}

TEST(ColumnCatalogue, OrderIsHandedOnOnlyWhenUsable) {
    // Stallion page: 34 columns shown.
    const std::int32_t k = 34;
    // Overwrites the first places of a full-length identity order. The rest stays, so {1, 1} gives
    // 1, 1, 2, 3 and so on, with 1 twice and 0 missing.
    auto withFront = [](std::initializer_list<std::int32_t> front) {
        std::vector<std::int32_t> order = Identity(kCatalogueColumnCount);
        std::copy(front.begin(), front.end(), order.begin());
        return order;
    };
    struct Case {
        const char* what;
        std::vector<std::int32_t> order;
        bool kept;
    };
    std::vector<Case> cases = {
        {"dragged SP in front", withFront({3, 0, 1, 2}), true},
        {"a value of 53", withFront({53}), false},
        {"a negative value", withFront({-1}), false},
        {"a negative value behind the shown ones",
         [] {
             // Place 52 lies far behind the 34 values handed on, yet a bad value there still
             // rejects the whole order.
             auto o = Identity(kCatalogueColumnCount);
             o[52] = -1;
             return o;
         }(),
         false},
        {"a duplicate among the shown", withFront({1, 1}), false},
        {"a hidden column among the shown", withFront({40}), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingListView view;
        ColumnTable table(&view);
        SetUpColumnTable(table, StallionCategory);
        // InsertColumns may rewrite the caller's array, so the original is kept for the
        // comparison.
        const std::vector<std::int32_t> saved = c.order;
        ASSERT_EQ(InsertColumns(table, StallionCategory, c.order.data()), k);
        // A usable order is handed on cut to its first k values. Otherwise the list view gets the
        // identity: 40 is a valid catalogue index, but with 34 columns the list numbers end at 33.
        const std::vector<std::int32_t> expected =
            c.kept ? std::vector<std::int32_t>(saved.begin(), saved.begin() + k) : Identity(k);
        EXPECT_EQ(view.handedOrder, expected);
        // A rejected order is also reset in the caller's array over its full length, while a kept
        // one is left untouched.
        EXPECT_EQ(c.order, c.kept ? saved : Identity(kCatalogueColumnCount));
        EXPECT_EQ(view.orderCalls, 1);
    }
}

TEST(ColumnCatalogue, TranslatesBetweenListViewAndCatalogueColumns) {
    ColumnTable table;  // no list view: the numbering still happens
    SetUpColumnTable(table, RacehorseCategory);
    std::vector<std::int32_t> order = Identity(kCatalogueColumnCount);
    ASSERT_EQ(InsertColumns(table, RacehorseCategory, order.data()), 46);

    // "??" is skipped on the racehorse page.
    using enum CatalogueColumn;
    EXPECT_EQ(ListColumnOf(table, GrowthDegree), 17);
    // Catalogue column 23 becomes list column 22, because 22 is the only column hidden before it.
    EXPECT_EQ(ListColumnOf(table, RaceSense), 22);
    EXPECT_EQ(CatalogueColumnOf(table, 22), RaceSense);
    EXPECT_EQ(ListColumnOf(table, Unknown), kNoColumn);
    EXPECT_EQ(ListColumnOf(table, Price), kNoColumn);
    EXPECT_EQ(ListColumnOf(table, static_cast<CatalogueColumn>(53)), kNoColumn);
    EXPECT_EQ(ListColumnOf(table, static_cast<CatalogueColumn>(-1)), kNoColumn);
    // With 46 columns shown, the last list column is 45.
    EXPECT_EQ(CatalogueColumnOf(table, 46), std::nullopt);
    // Hidden entries store kNoColumn themselves, so looking it up must not match the first of
    // them.
    EXPECT_EQ(CatalogueColumnOf(table, kNoColumn), std::nullopt);
    EXPECT_EQ(CatalogueColumnOf(table, -1), std::nullopt);
}
