// The main window's start and close against its settings file: the first close writes every
// key, what the user left comes back, and values that cannot be used fall back to the defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/page_filter.h"
#include "tests/support/whole_file.h"
#include "tests/windows/pages_window_harness.h"

namespace {

// Starts the real main window against a settings file of the test's own, drives it as a user would
// and checks both the window and the text of the file. Where the file or a second start is checked
// afterwards, the window lives in an inner scope, because its close at the end of that scope is
// what writes the settings. A rectangle or column order needed later is therefore kept outside the
// scope.
RECT WindowRect(const CWnd& window) {
    RECT rect{};
    window.GetWindowRect(&rect);
    return rect;
}

// Gives the column order nobody has changed, "0,1,2,...,52": 53 numbers with 52 commas and none at
// the end, as the first number gets no comma before it.
std::wstring Identity53(int from = 0) {
    std::wstring text;
    for (int i = 0; i < 53; ++i) text += (i ? L"," : L"") + std::to_wstring(i < from ? i : i);
    return text;
}

TEST(AppSettings, TheFirstCloseWritesEveryKeyButTheFontSize) {
    const std::wstring file = FreshSettingsFile();
    RECT firstRect{};
    {
        ZelkorWindow window(file);
        ASSERT_TRUE(window.opened);
        EXPECT_EQ(window.dialog.CurrentTab(), 0);
        EXPECT_EQ(window.Caption(), "幼駒 0頭 - Zelkor");
        EXPECT_TRUE(window.dialog.Page(0).IsWindowVisible());
        EXPECT_FALSE(window.dialog.Page(1).IsWindowVisible());
        firstRect = WindowRect(window.dialog);
        // Centred on the screen, as nothing was stored.
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_NEAR((firstRect.left + firstRect.right) / 2, (work.left + work.right) / 2, 2);
    }
    const std::string text = ReadWholeFile(file);
    ASSERT_FALSE(text.empty()) << "the file is created at the first close";
    EXPECT_EQ(text.find("FontSize"), std::string::npos);
    for (const wchar_t* key : {L"Tab", L"Left", L"Right", L"Top", L"Bottom", L"Max"})
        EXPECT_NE(ReadSetting(file, L"System", key), L"<absent>") << Utf8FromWide(key);
    EXPECT_EQ(ReadSetting(file, L"System", L"Max"), L"0");
    EXPECT_EQ(ReadSetting(file, L"System", L"Left"), std::to_wstring(firstRect.left));
    EXPECT_EQ(ReadSetting(file, L"System", L"Bottom"), std::to_wstring(firstRect.bottom));
    const std::wstring sections[4] = {L"Tab1", L"Tab2", L"Tab3", L"Tab4"};
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const wchar_t* section = sections[page - 1].c_str();
        for (int box = 1; box <= 9; ++box) {
            const std::wstring key = L"CHK" + std::to_wstring(box);
            // Pages 1 and 2 write all nine boxes, pages 3 and 4 only 1 to 4 and 9. For page 3, box
            // 5 fails all three conditions and must be absent, while box 9 must be there as 0.
            const bool has = page <= 2 || box <= 4 || box == 9;
            EXPECT_EQ(ReadSetting(file, section, key.c_str()), has ? L"0" : L"<absent>") << box;
        }
        const std::wstring width = ReadSetting(file, section, (sections[page - 1] + L"HW").c_str());
        EXPECT_EQ(std::count(width.begin(), width.end(), L','), 52);
        EXPECT_EQ(width.substr(0, 4), L"180,") << "the name column's catalogue width";
        EXPECT_EQ(ReadSetting(file, section, (sections[page - 1] + L"HO").c_str()), Identity53());
    }
}

TEST(AppSettings, WhatTheUserLeftComesBackOnTheNextStart) {
    const std::wstring file = FreshSettingsFile();
    std::vector<int> draggedOrder;
    {
        ZelkorWindow window(file);
        ASSERT_TRUE(window.opened);
        // Placed before the maximise, as this is the rectangle that must be stored: left 120 and
        // width 900 make the right edge 1020.
        window.dialog.MoveWindow(120, 80, 900, 600, true);
        window.ClickTab(3);
        window.Click(3, kKanaBoxId);
        window.Click(0, kBox7Id);
        window.Click(1, kAgeBox2Id);
        CListCtrl& list = window.List(3);
        list.SetColumnWidth(0, 222);
        list.SetColumnWidth(2, 0);  // dragged to nothing: stays, with no width
        const int shown = list.GetColumnCount();
        draggedOrder.resize(static_cast<std::size_t>(shown));
        // Position i holds the column shown there, so swapping entries 1 and 2 of 0,1,2,3 gives
        // 0,2,1,3: column 2 now stands before column 1.
        for (int i = 0; i < shown; ++i) draggedOrder[static_cast<std::size_t>(i)] = i;
        std::swap(draggedOrder[1], draggedOrder[2]);  // A C B
        ASSERT_TRUE(list.SetColumnOrderArray(shown, draggedOrder.data()));
        // The last of the changes, and pumped so that the window has dealt with it before the
        // scope ends and the close stores its state.
        window.dialog.ShowWindow(SW_MAXIMIZE);
        PumpMessages();
    }
    EXPECT_EQ(ReadSetting(file, L"System", L"Max"), L"1");
    EXPECT_EQ(ReadSetting(file, L"System", L"Left"), L"120") << "the restored rectangle";
    EXPECT_EQ(ReadSetting(file, L"System", L"Right"), L"1020");
    EXPECT_EQ(ReadSetting(file, L"Tab4", L"Tab4HO").substr(0, 6), L"0,2,1,");

    // A second window on the same file: the changed values it shows below can have come only from
    // what the first one wrote.
    ZelkorWindow window(file);
    ASSERT_TRUE(window.opened);
    EXPECT_TRUE(window.dialog.IsZoomed()) << "the posted maximise took effect";
    EXPECT_EQ(window.dialog.CurrentTab(), 3);
    EXPECT_TRUE(window.dialog.Page(3).IsWindowVisible());
    EXPECT_EQ(window.Caption(), "繁殖牝馬 0頭 - Zelkor");
    EXPECT_TRUE(window.Checked(3, kKanaBoxId));
    EXPECT_TRUE(window.Checked(0, kBox7Id));
    EXPECT_FALSE(window.Enabled(0, kJapanBoxId)) << "a restored セ disables the boxes at once";
    EXPECT_FALSE(window.Enabled(0, kAgeBox2Id));
    EXPECT_TRUE(window.Checked(1, kAgeBox2Id));
    EXPECT_FALSE(window.Checked(1, kAgeBox1Id));
    CListCtrl& list = window.List(3);
    EXPECT_EQ(list.GetColumnWidth(0), 222);
    EXPECT_EQ(list.GetColumnWidth(2), 0);
    std::vector<int> order(draggedOrder.size());
    list.GetColumnOrderArray(order.data(), static_cast<int>(order.size()));
    EXPECT_EQ(order, draggedOrder);
    // Restoring the maximised window gives the stored rectangle.
    window.dialog.ShowWindow(SW_RESTORE);
    PumpMessages();
    const RECT restored = WindowRect(window.dialog);
    EXPECT_EQ(restored.left, 120);
    EXPECT_EQ(restored.top, 80);
    EXPECT_EQ(restored.right - restored.left, 900);
    EXPECT_EQ(restored.bottom - restored.top, 600);
}

TEST(AppSettings, ValuesThatCannotBeUsedFallBackToTheDefaults) {
    // Each case writes only its listed keys, so the others are absent. Tabs 7 and -1 lie outside
    // the four tabs 0 to 3. Identity53() plus a comma has 53 commas and so one field too many.
    // Identity53() without its first character and with 53 in front gives "53,1,2,...,52", which
    // has the right length but names a column beyond 52.
    const struct {
        const char* what;
        std::vector<std::pair<std::wstring, std::wstring>> systemKeys;  // section System
        std::vector<std::pair<std::wstring, std::wstring>> tab1Keys;
    } cases[] = {
        {"tab 7, nothing placed (right 0)",
         {{L"Tab", L"7"}, {L"Left", L"10"}, {L"Top", L"10"}, {L"Bottom", L"500"}},
         {}},
        {"tab -1, a rectangle off every monitor",
         {{L"Tab", L"-1"},
          {L"Left", L"-30000"},
          {L"Top", L"-30000"},
          {L"Right", L"-29000"},
          {L"Bottom", L"-29400"}},
         {}},
        {"lists of the wrong length, a box state of 5",
         {{L"Tab", L"x"}},
         {{L"Tab1HW", L"1,2,3"},
          {L"Tab1HO", Identity53() + L","},
          {L"CHK1", L"5"},
          {L"CHK7", L"abc"}}},
        {"an order naming 53 and a width list of letters",
         {},
         {{L"Tab1HO", L"53" + Identity53().substr(1)}, {L"Tab1HW", L"ERROR"}}},
    };
    // The default place depends on the screen, so it is measured from a start with a fresh file
    // instead of being written here as numbers.
    RECT defaultRect{};
    {
        ZelkorWindow window(FreshSettingsFile());
        defaultRect = WindowRect(window.dialog);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring file = FreshSettingsFile();
        for (const auto& [key, value] : c.systemKeys)
            WriteSetting(file, L"System", key.c_str(), value);
        for (const auto& [key, value] : c.tab1Keys) WriteSetting(file, L"Tab1", key.c_str(), value);
        ZelkorWindow window(file);
        ASSERT_TRUE(window.opened);
        EXPECT_EQ(window.dialog.CurrentTab(), 0);
        EXPECT_TRUE(window.dialog.Page(0).IsWindowVisible());
        const RECT rect = WindowRect(window.dialog);
        // One unusable edge must discard the stored place as a whole: in the first case left and
        // top are 10, a usable value, yet neither may be taken over.
        EXPECT_EQ(rect.left, defaultRect.left);
        EXPECT_EQ(rect.top, defaultRect.top);
        EXPECT_EQ(rect.right - rect.left, defaultRect.right - defaultRect.left);
        EXPECT_FALSE(window.Checked(0, kJapanBoxId));
        EXPECT_FALSE(window.Checked(0, kBox7Id));
        CListCtrl& list = window.List(0);
        // One bad list is dropped whole: a Tab1HW of 1,2,3 must leave column 0 at 180, not at 1.
        EXPECT_EQ(list.GetColumnWidth(0), 180);
        EXPECT_EQ(list.GetColumnWidth(1), 27);
        std::vector<int> order(static_cast<std::size_t>(list.GetColumnCount()));
        list.GetColumnOrderArray(order.data(), static_cast<int>(order.size()));
        for (std::size_t i = 0; i < order.size(); ++i) ASSERT_EQ(order[i], static_cast<int>(i));
    }
}

TEST(AppMainWindow, ResizingKeepsTheTabsOverTheClientAndEveryPageOverTheirDisplayArea) {
    ZelkorWindow window(FreshSettingsFile());
    ASSERT_TRUE(window.opened);
    window.dialog.MoveWindow(50, 40, 1000, 700, true);
    PumpMessages();
    RECT client{};
    window.dialog.GetClientRect(&client);
    const RECT tabs = WindowRect(window.dialog.TabControl());
    EXPECT_EQ(tabs.right - tabs.left, client.right);
    EXPECT_EQ(tabs.bottom - tabs.top, client.bottom);
    // The tab control covers the client area, as just checked, so the client rectangle can stand
    // for its own; AdjustRect with false then shrinks it to the part where the pages go.
    RECT display = client;
    window.dialog.TabControl().AdjustRect(false, &display);
    // Three of the four pages are hidden here, and they must have followed the resize too.
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        RECT page = WindowRect(window.dialog.Page(tab));
        window.dialog.ScreenToClient(&page);
        EXPECT_EQ(page.left, display.left);
        EXPECT_EQ(page.top, display.top);
        EXPECT_EQ(page.right, display.right);
        EXPECT_EQ(page.bottom, display.bottom);
        // The list fills the page below the boxes.
        RECT list = WindowRect(window.List(tab));
        // Converted to the page's own coordinates, so right and bottom must equal the width and
        // height of the display area. The top is left out, as it depends on the boxes above.
        window.dialog.Page(tab).ScreenToClient(&list);
        EXPECT_EQ(list.left, 0);
        EXPECT_EQ(list.right, display.right - display.left);
        EXPECT_EQ(list.bottom, display.bottom - display.top);
    }
    // Minimised and restored: the same page and caption.
    window.ClickTab(2);
    // Messages are pumped after each step, so that the window has gone through the minimised state
    // before it is restored.
    window.dialog.ShowWindow(SW_MINIMIZE);
    PumpMessages();
    window.dialog.ShowWindow(SW_RESTORE);
    PumpMessages();
    EXPECT_TRUE(window.dialog.Page(2).IsWindowVisible());
    EXPECT_EQ(window.Caption(), "種牡馬 0頭 - Zelkor");
}

}  // namespace
