// The pedigree window and the mating list opened from the lists as a player opens them (a
// double-click on a row, the row's own right-click menu), their CSV export against what the
// command line writes for the same horse of the running game, and the settings they leave.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "demo/simulated_game.h"
#include "tests/support/memory_console.h"
#include "tests/support/whole_file.h"
#include "tests/windows/pages_window_harness.h"

namespace {

// Drives the modal windows of this thread from a timer, as the answerer answers the boxes: at
// each tick each visible dialog whose caption begins with one of the captions is handed to its
// step, which returns true once it is done with it; the dialog is then closed. A step may open
// another dialog of the list from inside it. A run that takes too long closes what it found, so
// that no test waits on a window.
class ModalDriver {
public:
    using Step = std::function<bool(HWND)>;
    ModalDriver(std::wstring caption, Step step)
        : ModalDriver({{std::move(caption), std::move(step)}}) {}
    explicit ModalDriver(std::vector<std::pair<std::wstring, Step>> steps) {
        for (auto& [caption, step] : steps) windows_.push_back({caption, step});
        driving_ = this;
        timer_ = SetTimer(nullptr, 0, 50, &ModalDriver::Tick);
    }
    ~ModalDriver() { Join(); }
    void Join() {
        if (timer_ != 0) KillTimer(nullptr, timer_);
        timer_ = 0;
        if (driving_ == this) driving_ = nullptr;
    }
    // Whether the dialog of caption `n` (in the order given) was found.
    bool Found(std::size_t n = 0) const { return windows_[n].found != nullptr; }
    bool TimedOut() const { return timedOut_; }

private:
    static constexpr int kGiveUpTicks = 200;  // ten seconds

    struct Window {
        std::wstring caption;
        Step step;
        HWND found = nullptr;
        bool closed = false;
    };

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        ModalDriver* self = driving_;
        if (self == nullptr) return;
        if (++self->ticks_ > kGiveUpTicks) self->timedOut_ = true;
        EnumThreadWindows(GetCurrentThreadId(), &ModalDriver::Look, reinterpret_cast<LPARAM>(self));
    }

    static BOOL CALLBACK Look(HWND hwnd, LPARAM context) {
        auto* self = reinterpret_cast<ModalDriver*>(context);
        if (IsWindowVisible(hwnd) == FALSE) return TRUE;
        const std::wstring text = ZelkorWindow::WindowTextW(hwnd);
        for (Window& window : self->windows_) {
            if (window.closed || text.rfind(window.caption, 0) != 0) continue;
            window.found = hwnd;
            // While a box or a window of its own runs, the dialog takes no input: wait for it.
            if (IsWindowEnabled(hwnd) == FALSE) return TRUE;
            if (self->timedOut_ || window.step(hwnd)) {
                window.closed = true;
                PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
            }
            return FALSE;
        }
        return TRUE;
    }

    inline static ModalDriver* driving_ = nullptr;
    UINT_PTR timer_ = 0;
    std::vector<Window> windows_;
    int ticks_ = 0;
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

TEST(PagesBreeding, EnterOpensARowsPedigreeAndAMatingRowOpensItsFoals) {
    SimulatedGame game;
    ASSERT_TRUE(game.Running());
    ZelkorWindow window(FreshSettingsFile());
    ASSERT_TRUE(window.opened);
    const int stallions = 2;
    window.ClickTab(stallions);
    window.Refresh(stallions);
    CListCtrl& list = window.List(stallions);
    ASSERT_GT(list.GetItemCount(), 10);
    const int row = 3;
    const std::string name = list.GetItemText(row, 0);

    // Enter on the selected row, in the list: its pedigree, not the refresh button.
    std::string caption;
    {
        ModalDriver driver(L"\u8840\u7D71\u8868", [&](HWND dialog) {  // 血統表
            caption = Cp932FromWide(ZelkorWindow::WindowTextW(dialog));
            return true;
        });
        list.SetFocus();
        LVITEM state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list.GetSafeHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&state));
        PostMessageW(list.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
        PumpMessages();
        for (int wait = 0; wait < 20 && caption.empty(); ++wait) PumpMessages();
        driver.Join();
        EXPECT_FALSE(driver.TimedOut());
    }
    EXPECT_EQ(caption, "血統表 - " + name);
    EXPECT_EQ(list.GetItemCount(), window.List(stallions).GetItemCount());

    // From a stallion's mating list, a double-click on a broodmare: the foal's pedigree, sire
    // first in its caption.
    std::string foalCaption, firstMare;
    ModalDriver driver({{L"\u914D\u5408\u691C\u8A0E",  // 配合検討
                         [&](HWND dialog) {
                             if (!foalCaption.empty()) return true;
                             CListCtrl matings;
                             matings.Attach(GetDlgItem(dialog, IDC_MATING_LIST));
                             firstMare = matings.GetItemText(0, 0);
                             SendMessageW(matings.GetSafeHwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                                          RowPoint(matings, 0));
                             return !foalCaption.empty();
                         }},
                        {L"\u8840\u7D71\u8868",  // 血統表
                         [&](HWND dialog) {
                             foalCaption = Cp932FromWide(ZelkorWindow::WindowTextW(dialog));
                             return true;
                         }}});
    menuShown = false;
    const UINT_PTR menuTimer = SetTimer(nullptr, 0, 50, &CloseMenu);
    PostMessageW(list.GetSafeHwnd(), WM_RBUTTONUP, 0, RowPoint(list, row));
    SendMessageW(list.GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, RowPoint(list, row));
    KillTimer(nullptr, menuTimer);
    window.dialog.Page(stallions).SendMessage(WM_COMMAND, MAKEWPARAM(ID_SHOW_MATING, 0), 0);
    PumpMessages();
    driver.Join();
    ASSERT_TRUE(driver.Found(0)) << "no mating list";
    ASSERT_TRUE(driver.Found(1)) << "no foal's pedigree";
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(foalCaption, "血統表 - " + name + " × " + firstMare);
}

}  // namespace
