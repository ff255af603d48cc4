// The page's context menu: a right click on the page's own surface shows "ファイルへ出力", one
// inside the list shows nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/windows/pages_window_harness.h"

namespace {

// Watches this thread's windows for a pop-up menu for a while, reads its items and closes it.
class MenuWatcher {
public:
    explicit MenuWatcher(HWND owner) : thread_(GetCurrentThreadId()), owner_(owner) {
        helper_ = std::thread([this] {
            for (int i = 0; i < 40 && items_.empty(); ++i) {
                Sleep(25);
                EnumThreadWindows(thread_, &MenuWatcher::Look, reinterpret_cast<LPARAM>(this));
            }
        });
    }
    ~MenuWatcher() { Join(); }
    void Join() {
        if (helper_.joinable()) helper_.join();
    }
    const std::string& Items() const { return items_; }

private:
    static BOOL CALLBACK Look(HWND hwnd, LPARAM context) {
        auto* self = reinterpret_cast<MenuWatcher*>(context);
        wchar_t className[16] = {};
        GetClassNameW(hwnd, className, 16);
        if (std::wstring(className) != L"#32768" || IsWindowVisible(hwnd) == FALSE) return TRUE;
        auto menu = reinterpret_cast<HMENU>(SendMessageW(hwnd, 0x01E1 /* MN_GETHMENU */, 0, 0));
        std::string items;
        for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
            wchar_t text[64] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            items += Cp932FromWide(text) + "=" + std::to_string(GetMenuItemID(menu, i)) + ";";
        }
        self->items_ = items.empty() ? "?" : items;
        PostMessageW(self->owner_, WM_CANCELMODE, 0, 0);  // ends the menu's tracking
        return FALSE;
    }

    DWORD thread_;
    HWND owner_;
    std::string items_;
    std::thread helper_;
};

TEST(PagesMenu, OnlyThePageSurfaceOpensTheExportMenu) {
    ZelkorWindow window(FreshSettingsFile());
    ASSERT_TRUE(window.opened);
    CHorseListPage& page = window.dialog.Page(0);

    {
        // Beside the refresh button, on the page itself.
        MenuWatcher watcher(page.GetSafeHwnd());
        page.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 45));
        page.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(3, 45));
        watcher.Join();
        PumpMessages();
        EXPECT_EQ(watcher.Items(), "ファイルへ出力=" + std::to_string(ID_EXPORT_TO_FILE) + ";");
    }
    {
        // Inside the list: the list keeps its right clicks.
        HWND list = window.List(0).GetSafeHwnd();
        MenuWatcher watcher(page.GetSafeHwnd());
        PostMessageW(list, WM_RBUTTONUP, 0, MAKELPARAM(40, 40));  // ends the list's own tracking
        SendMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 40));
        PumpMessages();
        watcher.Join();
        EXPECT_EQ(watcher.Items(), "");
    }
    EXPECT_TRUE(page.IsWindowVisible());
}

}  // namespace
