// The main window's system menu: "Zelkor.datの確認…" and "Zelkor.datを探す…" follow a separator
// at its end, and choosing the first shows the data check's report in a message box, or the
// refresh's message without the game.
#include <gtest/gtest.h>

#include <string>

#include "demo/simulated_game.h"
#include "gamelink/result_code.h"
#include "tests/windows/pages_window_harness.h"

namespace {

struct ShownBox {
    std::string text;
    UINT type = 0;
    int count = 0;
};

int KeepBox(const std::string& text, const std::wstring&, UINT type, void* context) {
    auto* box = static_cast<ShownBox*>(context);
    box->text = text;
    box->type = type;
    ++box->count;
    return IDOK;
}

void ChooseCheck(ZelkorWindow& window) {
    window.dialog.PostMessage(WM_SYSCOMMAND, IDM_CHECK_ADDRESS_FILE, 0);
    PumpMessages();
}

TEST(AppCheckMenu, TheSystemMenuChecksZelkorDatAgainstTheRunningGame) {
    SimulatedGame game;
    ASSERT_TRUE(game.Running()) << Utf8FromWide(game.Error());
    ZelkorWindow window(FreshSettingsFile());
    ASSERT_TRUE(window.opened);

    HMENU menu = GetSystemMenu(window.dialog.GetSafeHwnd(), FALSE);
    ASSERT_NE(menu, nullptr);
    const int items = GetMenuItemCount(menu);
    ASSERT_GE(items, 3);
    wchar_t text[64] = {};
    GetMenuStringW(menu, IDM_CHECK_ADDRESS_FILE, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(Cp932FromWide(text), "Zelkor.datの確認…");
    GetMenuStringW(menu, IDM_LOCATE_ADDRESS_FILE, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(Cp932FromWide(text), "Zelkor.datを探す…");
    EXPECT_EQ(GetMenuItemID(menu, items - 1), static_cast<UINT>(IDM_LOCATE_ADDRESS_FILE));
    EXPECT_EQ(GetMenuItemID(menu, items - 2), static_cast<UINT>(IDM_CHECK_ADDRESS_FILE));
    EXPECT_NE(GetMenuState(menu, static_cast<UINT>(items - 3), MF_BYPOSITION) & MF_SEPARATOR, 0u);
    const std::string caption = window.Caption();

    // The report as the message box gets it, with the icon of a fitting Zelkor.dat.
    ShownBox box;
    SetMessageBoxSink(KeepBox, &box);
    ChooseCheck(window);
    SetMessageBoxSink(nullptr, nullptr);
    EXPECT_EQ(box.count, 1);
    EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(box.text.find("DATA01 幼駒 0x"), 0u) << box.text;
    EXPECT_NE(box.text.find("15 件中 15 件が正常です。"), std::string::npos) << box.text;

    // The real message box shows the same text.
    DialogAnswerer answerer;
    ChooseCheck(window);
    answerer.Join();
    ASSERT_EQ(answerer.Messages().size(), 1u);
    EXPECT_NE(answerer.MessageText().find("DATA15 牝系 0x"), std::string::npos);
    EXPECT_NE(answerer.MessageText().find("15 件中 15 件が正常です。"), std::string::npos);

    // Nothing else in the window changes.
    EXPECT_EQ(window.Caption(), caption);
    EXPECT_EQ(window.dialog.Page(0).RowCount(), 0);
    EXPECT_TRUE(window.dialog.IsWindowVisible());
}

TEST(AppCheckMenu, WithoutTheGameTheCheckShowsTheRefreshMessage) {
    ZelkorWindow window(FreshSettingsFile());
    ASSERT_TRUE(window.opened);
    ShownBox box;
    SetMessageBoxSink(KeepBox, &box);
    ChooseCheck(window);
    SetMessageBoxSink(nullptr, nullptr);
    char expected[256];
    FormatResultMessage(ResultCode::ProcessNotFound, expected, sizeof expected);
    EXPECT_EQ(box.count, 1);
    EXPECT_EQ(box.text, expected);
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
}

}  // namespace
