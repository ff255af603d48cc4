// The window layer driving real windows: a small demonstration page made from one of our page
// templates, with its owner-data list served through the one dialog dispatch, inside a
// demonstration main window made from the main template.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/text.h"
#include "framework/framework.h"
#include "resources/resource.h"

namespace {

struct DemoRow {
    std::string name, age, sex;
};

// A page in miniature: three columns, rows served on request, header clicks and the refresh
// button recorded.
class DemoPage : public CDialog {
public:
    DemoPage() : CDialog(IDD_TAB_PAGE01) {}

    CListCtrl listView;
    std::vector<DemoRow> rows = {
        {"ディープインパクト", "3", "牡"},
        {"ジェンティルドンナ", "4", "牝"},
        {std::string(300, 'A') + "幼駒", "2", "騙"},  // longer than the list's first buffer
    };
    std::vector<int> insertedAt;  // what InsertColumn answered
    int lastClickedColumn = -1;
    int refreshes = 0;
    std::vector<std::string> log;
    bool throwOnRefresh = false;

protected:
    void DoDataExchange(CDataExchange& dx) override { DDX_Control(dx, IDC_HORSE_LIST, listView); }

    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        listView.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
        insertedAt = {listView.InsertColumn(0, "馬名", 160, 0),
                      listView.InsertColumn(1, "齢", 40, 1), listView.InsertColumn(2, "性", 40, 0)};
        listView.SetItemCountEx(static_cast<int>(rows.size()));
        return true;
    }

    bool OnNotify(NMHDR* header, LRESULT* result) override {
        if (header->idFrom != IDC_HORSE_LIST) return false;
        const bool served = ServeListCellText(header, [this](ListCellText& cell) {
            if (cell.item < 0 || cell.item >= static_cast<int>(rows.size())) return;
            const DemoRow& row = rows[static_cast<std::size_t>(cell.item)];
            const std::string& text = cell.subItem == 0   ? row.name
                                      : cell.subItem == 1 ? row.age
                                                          : row.sex;
            std::snprintf(cell.text, static_cast<std::size_t>(cell.capacity), "%s", text.c_str());
        });
        if (served) {
            *result = 0;
            return true;
        }
        if (const int column = ClickedListColumn(header); column >= 0) {
            lastClickedColumn = column;
            *result = 0;
            return true;
        }
        return false;
    }

    bool OnCommand(int id, int notifyCode, HWND) override {
        if (id != IDC_REFRESH || notifyCode != BN_CLICKED) return false;
        if (throwOnRefresh) throw std::runtime_error("a handler that fails");
        ++refreshes;
        log.push_back("page refresh");
        return true;
    }

    // A page is never ended by Enter or Esc.
    void OnOK() override { log.push_back("page ok"); }
    void OnCancel() override { log.push_back("page cancel"); }
};

// Creates a page as a child of a modeless main window for one test.
struct FrameworkPage : ::testing::Test {
    void SetUp() override {
        InitCommonControlClasses();
        ASSERT_TRUE(host.Create(nullptr));
        ASSERT_TRUE(page.Create(&host));
        page.MoveWindow(0, 0, 500, 300);
        page.ShowWindow(SW_SHOW);
    }
    CDialog host{IDD_ZELKOR_DIALOG};
    DemoPage page;
};

TEST_F(FrameworkPage, OwnerDataListServesItsCellsThroughTheDispatch) {
    ASSERT_TRUE(page.listView.IsWindow());
    EXPECT_EQ(page.listView.GetItemCount(), 3);
    EXPECT_EQ(page.listView.GetColumnCount(), 3);
    EXPECT_EQ(page.insertedAt, (std::vector<int>{0, 1, 2}));
    // Each cell goes list -> page (code page 932) -> list (UTF-16) -> reader (code page 932).
    EXPECT_EQ(page.listView.GetItemText(0, 0), "ディープインパクト");
    EXPECT_EQ(page.listView.GetItemText(1, 2), "牝");
    EXPECT_EQ(page.listView.GetItemText(1, 1), "4");
    EXPECT_EQ(page.listView.GetItemText(2, 0), page.rows[2].name);  // the whole long text
    EXPECT_EQ(page.listView.GetItemText(7, 0), "");                 // past the rows: empty
    EXPECT_EQ(page.listView.GetColumnText(0), "馬名");
    EXPECT_EQ(page.listView.GetColumnText(1), "齢");
    EXPECT_EQ(page.listView.GetColumnWidth(0), 160);

    // The count changes without the rows being handed over again.
    page.rows.pop_back();
    EXPECT_TRUE(page.listView.SetItemCountEx(2));
    EXPECT_EQ(page.listView.GetItemCount(), 2);
}

TEST_F(FrameworkPage, ColumnOrderIsSetReadAndGuarded) {
    int order[3] = {};
    ASSERT_EQ(page.listView.GetColumnOrderArray(order, 3), 3);
    EXPECT_EQ((std::vector<int>(order, order + 3)), (std::vector<int>{0, 1, 2}));

    const int dragged[3] = {2, 0, 1};
    EXPECT_TRUE(page.listView.SetColumnOrderArray(3, dragged));
    ASSERT_EQ(page.listView.GetColumnOrderArray(order, 3), 3);
    EXPECT_EQ((std::vector<int>(order, order + 3)), (std::vector<int>{2, 0, 1}));

    // Orders the list cannot use are refused whole; the columns stay where they were.
    const std::vector<std::vector<int>> unusable = {{0, 0, 1}, {0, 1, 3}, {-1, 0, 1}, {0, 1}};
    for (const std::vector<int>& bad : unusable) {
        EXPECT_FALSE(page.listView.SetColumnOrderArray(static_cast<int>(bad.size()), bad.data()));
        ASSERT_EQ(page.listView.GetColumnOrderArray(order, 3), 3);
        EXPECT_EQ((std::vector<int>(order, order + 3)), (std::vector<int>{2, 0, 1}));
    }
    // A larger array than there are columns: only the columns are written.
    int wide[5] = {7, 7, 7, 7, 7};
    EXPECT_EQ(page.listView.GetColumnOrderArray(wide, 5), 3);
    EXPECT_EQ((std::vector<int>(wide, wide + 5)), (std::vector<int>{2, 0, 1, 7, 7}));
}

// Clicks header item `column` (a list-view column index) with the mouse.
void ClickHeader(const CListCtrl& list, int column) {
    HWND header = list.GetHeaderCtrl();
    RECT item{};
    SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(header, WM_LBUTTONUP, 0, at);
}

TEST_F(FrameworkPage, HeaderClickNamesTheInsertedColumnNotItsPlace) {
    ClickHeader(page.listView, 1);
    EXPECT_EQ(page.lastClickedColumn, 1);
    // After a drag the leftmost header is column 2; a click on it still reports 2.
    const int dragged[3] = {2, 0, 1};
    ASSERT_TRUE(page.listView.SetColumnOrderArray(3, dragged));
    ClickHeader(page.listView, 2);
    EXPECT_EQ(page.lastClickedColumn, 2);
}

TEST_F(FrameworkPage, NothingThrownInAHandlerLeavesTheDialogProcedure) {
    page.throwOnRefresh = true;
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REFRESH, BN_CLICKED),
                     reinterpret_cast<LPARAM>(page.GetDlgItem(IDC_REFRESH)));
    // Still alive and dispatching.
    page.throwOnRefresh = false;
    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REFRESH, BN_CLICKED),
                     reinterpret_cast<LPARAM>(page.GetDlgItem(IDC_REFRESH)));
    EXPECT_EQ(page.refreshes, 1);
    EXPECT_EQ(page.listView.GetItemText(0, 2), "牡");
}

TEST(FrameworkDialog, AControlMissingFromTheTemplateLeavesAnEmptyView) {
    InitCommonControlClasses();
    struct WrongBinding : CDialog {
        WrongBinding() : CDialog(IDD_TAB_PAGE03) {}
        CListCtrl missing;
        bool bound = true;
        void DoDataExchange(CDataExchange& dx) override { DDX_Control(dx, IDC_CHK7, missing); }
        bool OnInitDialog() override {
            bound = UpdateData(false);
            return true;
        }
    };
    CDialog host(IDD_ZELKOR_DIALOG);
    ASSERT_TRUE(host.Create(nullptr));
    WrongBinding page;
    ASSERT_TRUE(page.Create(&host));
    EXPECT_FALSE(page.bound);
    EXPECT_EQ(page.missing.GetSafeHwnd(), nullptr);
    EXPECT_EQ(page.missing.GetItemCount(), 0);  // calls on an empty view do nothing
    EXPECT_EQ(page.missing.GetItemText(0, 0), "");
}

// A dialog of someone else's keeps its own value in its user slot; it must never be taken for
// one of our objects (every message our loop sees asks whose dialog its window is).
INT_PTR CALLBACK ForeignDialogProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) ::SetWindowLongPtrW(hwnd, DWLP_USER, 0x1234);
    return FALSE;
}

TEST(FrameworkDialog, OnlyOurOwnDialogsAreFoundAsDialogObjects) {
    InitCommonControlClasses();
    CDialog host(IDD_ZELKOR_DIALOG);
    ASSERT_TRUE(host.Create(nullptr));
    HWND foreign =
        ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TAB_PAGE03),
                             host.GetSafeHwnd(), &ForeignDialogProc, 0);
    ASSERT_NE(foreign, nullptr);
    ASSERT_EQ(::GetWindowLongPtrW(foreign, DWLP_USER), 0x1234);
    HWND control = ::GetDlgItem(foreign, IDC_HORSE_LIST);

    EXPECT_EQ(CDialog::FromHandle(host.GetSafeHwnd()), &host);
    EXPECT_EQ(CDialog::FromHandle(foreign), nullptr);
    EXPECT_EQ(CDialog::FromHandle(control), nullptr);  // not a dialog at all
    EXPECT_EQ(CDialog::FromHandle(nullptr), nullptr);
    // A key for the foreign dialog's list goes past it to our host without harm.
    MSG key{control, WM_KEYDOWN, VK_DOWN, 0, 0, {}};
    PreTranslateDialogMessage(key);
    ::DestroyWindow(foreign);
}

// The demonstration main window run modally, with one page inside. Keys are queued from
// OnInitDialog and reach the windows through the modal loop, as typed keys would.
class DemoMain : public CDialog {
public:
    explicit DemoMain(bool moveAtStart) : CDialog(IDD_ZELKOR_DIALOG), moveAtStart_(moveAtStart) {}

    DemoPage page;
    CTabCtrl tabControl;
    std::vector<std::string> log;
    RECT placedAt{};
    bool pageAliveAtDestroy = false;

protected:
    static constexpr UINT kCheck = WM_APP + 1;
    static constexpr UINT_PTR kGiveUpTimer = 1;

    void DoDataExchange(CDataExchange& dx) override {
        DDX_Control(dx, IDC_TAB_CONTROL, tabControl);
    }

    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        tabControl.InsertItem(0, "幼駒");
        page.Create(this);
        page.ShowWindow(SW_SHOW);
        if (moveAtStart_) MoveWindow(10, 20, 700, 500);
        // A failing run must not hang the tests.
        ::SetTimer(GetSafeHwnd(), kGiveUpTimer, 10000, nullptr);

        HWND box = page.GetDlgItem(IDC_CHK1);
        ::PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);  // the page's default button
        ::PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);  // the page's own cancel
        PostMessage(kCheck);
        ::PostMessageW(tabControl.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);  // ends the window
        return true;
    }

    bool OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) override {
        if (message == WM_TIMER && wParam == kGiveUpTimer) {
            log.push_back("gave up");
            EndDialog(-2);
            *result = 0;
            return true;
        }
        if (message == kCheck) {
            log.push_back(page.IsWindowVisible() ? "page shown" : "page gone");
            GetWindowRect(&placedAt);
            *result = 0;
            return true;
        }
        return false;
    }

    void OnOK() override { log.push_back("main ok"); }
    void OnCancel() override {
        log.push_back("main cancel");
        CDialog::OnCancel();
    }
    void OnDestroy() override {
        ::KillTimer(GetSafeHwnd(), kGiveUpTimer);
        pageAliveAtDestroy = page.IsWindow() && page.listView.IsWindow();
        log.push_back("main destroy");
    }

private:
    bool moveAtStart_;
};

TEST(FrameworkDialog, EnterAndEscReachTheInnermostDialogAndEscOnTheMainWindowEndsIt) {
    InitCommonControlClasses();
    DemoMain main(false);
    EXPECT_EQ(main.DoModal(), IDCANCEL);
    EXPECT_EQ(main.log, (std::vector<std::string>{"page shown", "main cancel", "main destroy"}));
    EXPECT_EQ(main.page.log, (std::vector<std::string>{"page refresh", "page cancel"}));
    // The main window's destroy handler still finds its pages, and they go with it.
    EXPECT_TRUE(main.pageAliveAtDestroy);
    EXPECT_EQ(main.GetSafeHwnd(), nullptr);
    EXPECT_EQ(main.page.GetSafeHwnd(), nullptr);
}

TEST(FrameworkDialog, AWindowNotMovedByItsInitialisationIsCentred) {
    InitCommonControlClasses();
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT area = monitor.rcWork;

    DemoMain centred(false);
    centred.DoModal();
    const RECT& c = centred.placedAt;
    EXPECT_NEAR((c.left + c.right) / 2, (area.left + area.right) / 2, 1);
    EXPECT_NEAR((c.top + c.bottom) / 2, (area.top + area.bottom) / 2, 1);

    DemoMain moved(true);
    moved.DoModal();
    EXPECT_EQ((std::vector<LONG>{moved.placedAt.left, moved.placedAt.top,
                                 moved.placedAt.right - moved.placedAt.left}),
              (std::vector<LONG>{10, 20, 700}));
}

struct SeenBox {
    std::string text;
    std::wstring title;
    UINT type = 0;
    int calls = 0;
};

int RecordBox(const std::string& text, const std::wstring& title, UINT type, void* context) {
    auto* seen = static_cast<SeenBox*>(context);
    seen->text = text;
    seen->title = title;
    seen->type = type;
    ++seen->calls;
    return IDOK;
}

TEST(FrameworkDialog, MessageBoxesCarryTheApplicationNameAsTitle) {
    SeenBox seen;
    SetMessageBoxSink(&RecordBox, &seen);
    {
        // Without a name of its own the application is named after its executable.
        CWinApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(AfxMessageBox("ファイルの出力に失敗しました。"), IDOK);
        EXPECT_EQ(seen.text, "ファイルの出力に失敗しました。");
        EXPECT_EQ(seen.title, L"zelkor_windows_tests");
        EXPECT_EQ(seen.type, static_cast<UINT>(MB_OK));
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        CWinApp named("Zelkor");
        AfxMessageBox("x");
        EXPECT_EQ(seen.title, L"Zelkor");
    }
    SetMessageBoxSink(nullptr, nullptr);
    EXPECT_EQ(seen.calls, 2);
}

TEST(FrameworkDialog, PointFontIsSizedInTenthsOfAPoint) {
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "ＭＳ ゴシック"));
    LOGFONTW made{};
    ASSERT_NE(GetObjectW(font.GetSafeHandle(), sizeof made, &made), 0);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(made.lfHeight, -MulDiv(10, dpi, 72));
    EXPECT_EQ(Cp932FromWide(made.lfFaceName), "ＭＳ ゴシック");
    EXPECT_EQ(made.lfCharSet, DEFAULT_CHARSET);
}

}  // namespace
