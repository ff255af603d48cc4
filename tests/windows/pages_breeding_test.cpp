// The pedigree window and the mating list opened from the lists as a player opens them (a
// double-click on a row, the row's own right-click menu), their CSV export against what the
// command line writes for the same horse of the running game, and the settings they leave.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cli/cli.h"
#include "demo/simulated_game.h"
#include "tests/support/memory_console.h"
#include "tests/support/whole_file.h"
#include "tests/windows/pages_window_harness.h"

namespace {

// Drives the modal windows of this thread from a timer, as the answerer answers the boxes: at
// each tick the visible dialog whose caption begins with `caption` is handed to `step`, which
// returns true once it is done with it; the dialog is then closed. A run that takes too long
// closes whatever it found, so that no test waits on a window.
class ModalDriver {
public:
    ModalDriver(std::wstring caption, std::function<bool(HWND)> step)
        : caption_(std::move(caption)), step_(std::move(step)) {
        driving_ = this;
        timer_ = SetTimer(nullptr, 0, 50, &ModalDriver::Tick);
    }
    ~ModalDriver() { Join(); }
    void Join() {
        if (timer_ != 0) KillTimer(nullptr, timer_);
        timer_ = 0;
        if (driving_ == this) driving_ = nullptr;
    }
    bool Found() const { return found_ != nullptr; }
    bool TimedOut() const { return timedOut_; }

private:
    static constexpr int kGiveUpTicks = 200;  // ten seconds

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        ModalDriver* self = driving_;
        if (self == nullptr || self->closed_) return;
        if (++self->ticks_ > kGiveUpTicks) self->timedOut_ = true;
        EnumThreadWindows(GetCurrentThreadId(), &ModalDriver::Look, reinterpret_cast<LPARAM>(self));
        if (self->timedOut_ && self->found_ != nullptr) self->Close();
    }

    static BOOL CALLBACK Look(HWND hwnd, LPARAM context) {
        auto* self = reinterpret_cast<ModalDriver*>(context);
        if (IsWindowVisible(hwnd) == FALSE) return TRUE;
        const std::wstring text = ZelkorWindow::WindowTextW(hwnd);
        if (text.rfind(self->caption_, 0) != 0) return TRUE;
        self->found_ = hwnd;
        // While a box of its own runs, the dialog takes no input: wait for it.
        if (IsWindowEnabled(hwnd) == FALSE) return FALSE;
        if (self->step_(hwnd)) self->Close();
        return FALSE;
    }

    void Close() {
        closed_ = true;
        PostMessageW(found_, WM_COMMAND, IDCANCEL, 0);
    }

    inline static ModalDriver* driving_ = nullptr;
    UINT_PTR timer_ = 0;
    std::wstring caption_;
    std::function<bool(HWND)> step_;
    HWND found_ = nullptr;
    int ticks_ = 0;
    bool closed_ = false;
    bool timedOut_ = false;
};

// Exports the dialog's list through its context menu's command into `file` and waits for it.
class ExportStep {
public:
    explicit ExportStep(std::wstring file) : file_(std::move(file)) { DeleteFileW(file_.c_str()); }
    bool operator()(HWND dialog) {
        if (!asked_) {
            asked_ = true;
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(ID_EXPORT_TO_FILE, 0), 0);
            return false;
        }
        return GetFileAttributesW(file_.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

private:
    std::wstring file_;
    bool asked_ = false;
};

// Whether a menu was open when the timer closed it.
bool menuShown = false;
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR, DWORD) {
    if (FindWindowW(L"#32768", nullptr) != nullptr) menuShown = true;
    EndMenu();
}

// The center of row `row` of `list`, in the list's client coordinates.
LPARAM RowPoint(CListCtrl& list, int row) {
    RECT item{};
    item.left = LVIR_LABEL;
    SendMessageW(list.GetSafeHwnd(), LVM_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
    return MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
}

// The text of list column `header` of row `row` of a page.
std::string Cell(CListCtrl& list, int row, const char* header) {
    for (int column = 0; column < list.GetColumnCount(); ++column) {
        if (list.GetColumnText(column) == header) return list.GetItemText(row, column);
    }
    return "";
}

TEST(PagesBreeding, ADoubleClickedRowOpensItsPedigreeWhichExportsWhatTheCommandLineWrites) {
    SimulatedGame game;
    ASSERT_TRUE(game.Running());
    const std::wstring settings = FreshSettingsFile();
    ZelkorWindow window(settings);
    ASSERT_TRUE(window.opened);
    const int tab = 2;  // stallions
    window.ClickTab(tab);
    window.Refresh(tab);
    CListCtrl& list = window.List(tab);
    ASSERT_GT(list.GetItemCount(), 10);
    const int row = 7;
    const std::string address = Cell(list, row, "馬アドレス");
    const std::string name = list.GetItemText(row, 0);

    const std::wstring file = TempPath(L"zelkor_pedigree_window.csv");
    DialogAnswerer answer(file);
    std::string shownSire, caption;
    ExportStep exportStep(file);
    ModalDriver driver(L"\u8840\u7D71\u8868", [&](HWND dialog) {  // 血統表
        if (shownSire.empty()) {
            CListCtrl grid;
            grid.Attach(GetDlgItem(dialog, IDC_PEDIGREE_GRID));
            shownSire = grid.GetItemText(0, 0);
            caption = Cp932FromWide(ZelkorWindow::WindowTextW(dialog));
        }
        return exportStep(dialog);
    });
    SendMessageW(list.GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, RowPoint(list, row));
    PumpMessages();
    driver.Join();
    answer.Join();
    ASSERT_TRUE(driver.Found()) << "no pedigree window";
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(caption, "血統表 - " + name);

    const CliRun cli = Zelkor({"pedigree", "stallions", address});
    ASSERT_EQ(cli.status, kExitSuccess) << cli.console.errors;
    EXPECT_EQ(ReadWholeFile(file), cli.console.out.bytes);
    const std::string father =
        cli.console.out.bytes.substr(cli.console.out.bytes.find("\r\n父,1,") + 7);
    EXPECT_EQ(father.substr(0, father.find(',')), shownSire);
    DeleteFileW(file.c_str());

    // The window's place is kept for the next run.
    window.Close();
    EXPECT_NE(ReadSetting(settings, L"Pedigree", L"Right"), L"<absent>");
}

TEST(PagesBreeding, ABroodmaresRowMenuOpensItsMatingListWhichExportsWhatTheCommandLineWrites) {
    SimulatedGame game;
    ASSERT_TRUE(game.Running());
    const std::wstring settings = FreshSettingsFile();
    ZelkorWindow window(settings);
    ASSERT_TRUE(window.opened);
    const int mares = 3;
    window.Click(2, IDC_CHK4);  // the stallion page's box 自: the list holds the player's stallions
    window.ClickTab(mares);
    window.Refresh(mares);
    CListCtrl& list = window.List(mares);
    ASSERT_GT(list.GetItemCount(), 10);
    const int row = 4;
    const std::string address = Cell(list, row, "馬アドレス");

    // The right click opens the row's own menu, which a timer closes again; its command then
    // opens the list of the row the menu was opened on.
    menuShown = false;
    const UINT_PTR menuTimer = SetTimer(nullptr, 0, 50, &CloseMenu);
    // The list waits for the button to come up before it reports the click: it is queued first.
    PostMessageW(list.GetSafeHwnd(), WM_RBUTTONUP, 0, RowPoint(list, row));
    SendMessageW(list.GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, RowPoint(list, row));
    KillTimer(nullptr, menuTimer);
    PumpMessages();
    ASSERT_TRUE(menuShown) << "no menu on the row";

    const std::wstring file = TempPath(L"zelkor_mating_window.csv");
    DialogAnswerer answer(file);
    ExportStep exportStep(file);
    int shownRows = -1;
    ModalDriver driver(L"\u914D\u5408\u691C\u8A0E", [&](HWND dialog) {  // 配合検討
        shownRows = static_cast<int>(
            SendMessageW(GetDlgItem(dialog, IDC_MATING_LIST), LVM_GETITEMCOUNT, 0, 0));
        return exportStep(dialog);
    });
    window.dialog.Page(mares).SendMessage(WM_COMMAND, MAKEWPARAM(ID_SHOW_MATING, 0), 0);
    PumpMessages();
    driver.Join();
    answer.Join();
    ASSERT_TRUE(driver.Found()) << "no mating list";
    EXPECT_FALSE(driver.TimedOut());

    const CliRun cli = Zelkor({"mating", "broodmares", address, "--own"});
    ASSERT_EQ(cli.status, kExitSuccess) << cli.console.errors;
    EXPECT_EQ(ReadWholeFile(file), cli.console.out.bytes);
    EXPECT_GT(shownRows, 0);
    DeleteFileW(file.c_str());

    window.Close();
    EXPECT_NE(ReadSetting(settings, L"Mating", L"StallionsHW"), L"<absent>");
}

}  // namespace
