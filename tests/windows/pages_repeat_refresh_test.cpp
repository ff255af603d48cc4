// A hundred refreshes of the broodmare page in a row: the program holds no more memory, handles,
// GDI or USER objects or windows afterwards than after the first, so a refresh leaks nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "demo/simulated_game.h"
#include "tests/windows/pages_window_harness.h"
#include "tests/windows/process_resources.h"

namespace {

constexpr int kBroodmareTab = 3;
constexpr int kRefreshes = 100;

// What may grow without a leak over the whole run. A refresh of the broodmare page holds its
// rows (some MiB), a scratch block and up to 64 MiB of fetched tables for a moment, so a leak of
// any of them shows at once; the margins leave room for the heap's own bookkeeping.
constexpr std::uint64_t kPrivateBytesMargin = std::uint64_t{2} << 20;
constexpr std::uint64_t kWorkingSetMargin = std::uint64_t{8} << 20;
constexpr long kHandleMargin = 2;
constexpr DWORD kGuiObjectMargin = 2;

// Both measurements side by side, for a failure's message.
std::string Describe(const process_resources::Snapshot& before,
                     const process_resources::Snapshot& after) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "before -> after: private %llu -> %llu bytes, working set %llu -> %llu bytes, "
                  "handles %ld -> %ld, GDI %lu -> %lu, USER %lu -> %lu, windows %ld -> %ld",
                  static_cast<unsigned long long>(before.privateBytes),
                  static_cast<unsigned long long>(after.privateBytes),
                  static_cast<unsigned long long>(before.workingSetBytes),
                  static_cast<unsigned long long>(after.workingSetBytes), before.handles,
                  after.handles, before.gdiObjects, after.gdiObjects, before.userObjects,
                  after.userObjects, before.windows, after.windows);
    return text;
}

TEST(PagesRepeatRefresh, AHundredBroodmareRefreshesHoldNoMoreThanTheFirst) {
    SimulatedGame game;
    ASSERT_TRUE(game.Running()) << Utf8FromWide(game.Error());
    const DemoExpectation expectation(game);
    ASSERT_TRUE(expectation.Built());
    ZelkorWindow window(FreshSettingsFile());
    ASSERT_TRUE(window.opened);
    CHorseListPage& page = window.dialog.Page(kBroodmareTab);
    const auto expectedCount = static_cast<std::int32_t>(
        expectation.Rows(page.Kind().category, kNoBoxes[kBroodmareTab]).size());
    ASSERT_GT(expectedCount, 0);

    window.ClickTab(kBroodmareTab);
    window.Refresh(kBroodmareTab);  // the first refresh sets up what every later one reuses
    ASSERT_EQ(page.RowCount(), expectedCount);
    const process_resources::Snapshot before = process_resources::Take();

    int shortRefreshes = 0;
    for (int n = 0; n < kRefreshes; ++n) {
        window.Refresh(kBroodmareTab);
        if (page.RowCount() != expectedCount || page.ListView().GetItemCount() != expectedCount)
            ++shortRefreshes;
    }
    const process_resources::Snapshot after = process_resources::Take();
    EXPECT_EQ(shortRefreshes, 0);

    const auto growth = [](auto was, auto is) {
        return is > was ? static_cast<long long>(is - was) : 0LL;
    };
    const std::string measured = Describe(before, after);
    EXPECT_GT(before.privateBytes, 0u) << measured;
    EXPECT_LE(growth(before.privateBytes, after.privateBytes),
              static_cast<long long>(kPrivateBytesMargin))
        << measured;
    EXPECT_LE(growth(before.workingSetBytes, after.workingSetBytes),
              static_cast<long long>(kWorkingSetMargin))
        << measured;
    EXPECT_GT(before.handles, 0) << measured;
    EXPECT_LE(growth(before.handles, after.handles), kHandleMargin) << measured;
    // Wine counts no GDI or USER objects (both stay 0 there); the window count stands in for
    // the USER objects a refresh could leave behind.
    EXPECT_LE(growth(before.gdiObjects, after.gdiObjects), kGuiObjectMargin) << measured;
    EXPECT_LE(growth(before.userObjects, after.userObjects), kGuiObjectMargin) << measured;
    EXPECT_EQ(after.windows, before.windows) << measured;
}

}  // namespace
