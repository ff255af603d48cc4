// The main window's handlers: the settings read at start, the tabs and pages built and laid
// out, the page in front switched, the address-file check from the system menu, and every setting
// saved when the window goes.
#include "app/zelkor_dlg.h"

#include <string>
#include <utility>
#include <vector>

#include "app/locate_dlg.h"
#include "app/program_fonts.h"
#include "app/settings_file.h"
#include "app/window_placement.h"
#include "framework/app.h"
#include "framework/gdi.h"
#include "horses/data_check/data_check.h"
#include "presentation/data_check_text.h"
#include "resources/resource.h"

namespace {

// Runs once per monitor, with `context` carrying the address of the vector that Monitors() fills.
// Returning FALSE would end the enumeration and leave the remaining monitors out.
BOOL CALLBACK CollectMonitor(HMONITOR, HDC, LPRECT area, LPARAM context) {
    auto* monitors = reinterpret_cast<std::vector<ScreenRect>*>(context);
    monitors->push_back({area->left, area->top, area->right, area->bottom});
    return TRUE;
}

// A monitor left of or above the primary one has negative coordinates. If the enumeration yields
// nothing the vector stays empty, and StoredWindowBounds then rejects any stored rectangle.
std::vector<ScreenRect> Monitors() {
    std::vector<ScreenRect> monitors;
    ::EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

// Falls back to the executable's own resource when there is no application object. LR_SHARED
// leaves that handle with the system, so it must not be destroyed here.
HICON LoadProgramIcon() {
    if (CWinApp* app = AfxGetApp(); app != nullptr) return app->LoadIcon(IDR_MAINFRAME);
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr),
                                           MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON, 0, 0,
                                           LR_SHARED | LR_DEFAULTSIZE));
}

// Messages are formatted in a buffer of this many bytes.
constexpr std::size_t kMessageSize = 256;

}  // namespace

CZelkorDlg::CZelkorDlg(std::string settingsPath)
    : CDialog(IDD_ZELKOR_DIALOG), settingsPath_(std::move(settingsPath)), icon(LoadProgramIcon()) {
    ShowProgramTextsInEveryWindow();
}

// Indexes count from 0 and page names from 1, so index 2 gives page03. Since a bad index still
// yields page01, ShowPage and OnPaint ask PageKindOfTab first.
CHorseListPage& CZelkorDlg::Page(int index) {
    switch (index) {
        case 1:
            return page02;
        case 2:
            return page03;
        case 3:
            return page04;
        default:
            return page01;
    }
}

void CZelkorDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Control(dx, IDC_TAB_CONTROL, tabControl);
}

bool CZelkorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(icon, true);
    SetIcon(icon, false);
    AppendSystemMenuCommand(IDM_CHECK_ADDRESS_FILE, "Zelkor.datの確認…");
    AppendSystemMenuCommand(IDM_LOCATE_ADDRESS_FILE, "Zelkor.datを探す…");
    PrivateProfileFile settings(settingsPath_.c_str());
    const StartSettings start = ReadStartSettings(settings);
    // Moving the window here can raise OnSize before the pages exist; OnSize then does nothing,
    // which is why the layout is done explicitly further down.
    RestorePlacement(start.placement);

    // Tabs and pages alternately; each page starts from its own part of the settings.
    for (int tab = 0; tab < kPageKindCount; ++tab) {
        // Dereferenced unchecked: every tab below kPageKindCount must have a kind. Its
        // `settingsPage` counts from 1, so a value of 3 takes start.pages[2], whatever the tab's
        // position.
        const PageKind& kind = *PageKindOfTab(tab);
        tabControl.InsertItem(tab, kind.tabText);
        Page(tab).Create(this, start.pages[kind.settingsPage - 1]);
    }
    // The stallions' and the broodmares' pages are each other's partners in a mating list.
    breeding_ = start.breeding;
    // Every page first gets the shared settings and no partner; the next two calls replace that
    // for page03 and page04. All receive the address of the one `breeding_` that SaveSettings
    // writes.
    for (int tab = 0; tab < kPageKindCount; ++tab) Page(tab).SetBreeding(nullptr, &breeding_);
    page03.SetBreeding(&page04, &breeding_);
    page04.SetBreeding(&page03, &breeding_);

    RECT client{};
    GetClientRect(&client);
    tabControl.MoveWindow(client, true);
    RECT display{};
    // GetWindowRect answers in screen coordinates while the pages are placed in client
    // coordinates, hence the conversion before AdjustRect cuts the tab strip and borders off.
    tabControl.GetWindowRect(&display);
    ScreenToClient(&display);
    tabControl.AdjustRect(false, &display);
    LayOutPages(display);

    // Set before the control's selection moves, so that a TCN_SELCHANGE raised by SetCurFocus
    // matches `currentTab` and OnNotify ignores it; the page is then shown once, by the call
    // below.
    currentTab = start.tab;
    tabControl.SetCurFocus(currentTab);
    ShowPage(currentTab);
    return true;
}

void CZelkorDlg::RestorePlacement(const WindowPlacementSettings& placement) {
    WindowBounds bounds{};
    const std::vector<ScreenRect> monitors = Monitors();
    if (StoredWindowBounds(placement, monitors, &bounds))
        MoveWindow(bounds.x, bounds.y, bounds.width, bounds.height, true);
    // Independent of the rectangle: a window whose stored bounds were rejected is still maximized.
    if (placement.maximized) {
        // Posted, so that it takes effect once the dialog runs.
        CWnd* main = AfxGetMainWnd();
        const CWnd& target = main != nullptr && main->IsWindow() ? *main : *this;
        target.PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    }
}

// True means handled, with the answer in `*result`; false passes the message on. The SC_MAXIMIZE
// posted by RestorePlacement takes that second way through the default case.
bool CZelkorDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message == kOfferAddressSearchMessage) {
        *result = OfferAddressSearch(static_cast<AddressFileTrouble>(wParam)) ? 1 : 0;
        return true;
    }
    if (message != WM_SYSCOMMAND) return false;
    // Windows uses the low four bits of a system command itself, so they are masked off: 0xF032
    // becomes 0xF030, SC_MAXIMIZE. The two menu identifiers must therefore have those bits zero to
    // be matched.
    switch (wParam & 0xFFF0) {
        case IDM_CHECK_ADDRESS_FILE:
            CheckAddressFile();
            break;
        case IDM_LOCATE_ADDRESS_FILE:
            // The lists read with the old file would show what it led to: read them again.
            if (LocateAddressFile()) RefreshPagesWithRows();
            break;
        default:
            return false;
    }
    *result = 0;
    return true;
}

// False covers both a declined question and a search closed without saving. Only a file that
// exists but does not fit gets the closing hint that "No" reads it as it is.
bool CZelkorDlg::OfferAddressSearch(AddressFileTrouble trouble) {
    const bool missing = trouble == AddressFileTrouble::Missing;
    const std::string question =
        std::string(missing ? "Zelkor.datがありません。"
                            : "Zelkor.datがこのゲームに合いません。検査で正常でない値があり、"
                              "このまま読むと一覧はでたらめになります。") +
        "\n\n動いているゲームのメモリから15個のアドレスを探しますか？" +
        (missing ? "" : "（「いいえ」なら今のファイルで読みます）");
    if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    return LocateAddressFile();
}

bool CZelkorDlg::LocateAddressFile() {
    CLocateDlg search(this);
    search.DoModal();
    return search.Saved();
}

// Lists without rows are left alone: with row counts 0, 12, 0 and 30, only tabs 1 and 3 are read
// again, whether or not they are in front.
void CZelkorDlg::RefreshPagesWithRows() {
    for (int tab = 0; tab < kPageKindCount; ++tab) {
        if (Page(tab).RowCount() > 0) Page(tab).OnRefresh();
    }
}

// The report is used only when the check succeeds; any other code shows its own message and ends
// here.
void CZelkorDlg::CheckAddressFile() {
    DataCheckReport report;
    const ResultCode code = CheckRunningGame(report);
    if (code != ResultCode::Success) {
        // The message a refresh shows for the same failure.
        char message[kMessageSize];
        FormatResultMessage(code, message, sizeof message);
        AfxMessageBox(message, MB_OK);
        return;
    }
    AfxMessageBox(DataCheckText(report).c_str(),
                  report.AllFine() ? MB_ICONINFORMATION : MB_ICONWARNING);
}

// Hidden pages are moved too, so switching tabs needs no new layout.
void CZelkorDlg::LayOutPages(RECT displayArea) {
    for (int tab = 0; tab < kPageKindCount; ++tab) Page(tab).MoveWindow(displayArea, true);
}

bool CZelkorDlg::AllWindowsExist() const {
    return tabControl.IsWindow() && page01.IsWindow() && page02.IsWindow() && page03.IsWindow() &&
           page04.IsWindow();
}

void CZelkorDlg::ShowPage(int index) {
    // Hiding all pages first means no earlier page stays visible, whichever one was in front.
    for (int tab = 0; tab < kPageKindCount; ++tab) Page(tab).ShowWindow(SW_HIDE);
    if (const PageKind* kind = PageKindOfTab(index); kind != nullptr) {
        Page(index).ShowWindow(SW_SHOW);
        char caption[kCaptionSize] = {};
        FormatPageCaption(*kind, Page(index).RowCount(), caption, sizeof caption);
        SetWindowText(caption);
    }
    tabControl.SetFocus();
    RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Only a real change of tab is handled. `currentTab` must be updated before ShowPage, because
// ShowPage repaints at once and OnPaint raises the page that `currentTab` names.
bool CZelkorDlg::OnNotify(NMHDR* header, LRESULT* result) {
    if (header->idFrom != IDC_TAB_CONTROL || header->code != TCN_SELCHANGE) return false;
    const int selected = tabControl.GetCurSel();
    if (selected == currentTab) return false;
    currentTab = selected;
    ShowPage(currentTab);
    *result = 0;
    return true;
}

void CZelkorDlg::OnSize(UINT type, int width, int height) {
    CDialog::OnSize(type, width, height);
    if (!AllWindowsExist()) return;
    tabControl.MoveWindow(0, 0, width, height, true);
    RECT display{};
    // The tab control now fills the client area from (0, 0), so the client rectangle serves as its
    // window rectangle and needs no conversion from screen coordinates.
    GetClientRect(&display);
    tabControl.AdjustRect(false, &display);
    LayOutPages(display);
}

bool CZelkorDlg::OnPaint() {
    if (IsIconic()) {
        CPaintDC dc(*this);
        SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        RECT client{};
        GetClientRect(&client);
        // Centres the icon, rounding an odd remainder up: a client width of 37 with a 32-pixel
        // icon gives (37 - 32 + 1) / 2 = 3.
        const int x = (client.right - client.left - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - client.top - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
        ::DrawIcon(dc.GetSafeHdc(), x, y, icon);
        return true;
    }
    // The shown page always lies above the tab control.
    if (PageKindOfTab(currentTab) != nullptr)
        Page(currentTab)
            .SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return false;
}

// While WM_DESTROY is handled the child windows still exist, so the tab control and the pages can
// still be asked for their state; later it would be too late.
void CZelkorDlg::OnDestroy() {
    CDialog::OnDestroy();
    SaveSettings();
}

void CZelkorDlg::SaveSettings() {
    SavedSettings saved;
    saved.tab = tabControl.GetCurFocus();

    WINDOWPLACEMENT placement{};
    // GetWindowPlacement requires the structure's length to be set beforehand.
    placement.length = sizeof placement;
    GetWindowPlacement(&placement);
    // The normal position is the rectangle the window returns to, so closing it maximized keeps
    // its restored size; the maximized state is stored separately.
    saved.placement.left = placement.rcNormalPosition.left;
    saved.placement.right = placement.rcNormalPosition.right;
    saved.placement.top = placement.rcNormalPosition.top;
    saved.placement.bottom = placement.rcNormalPosition.bottom;
    saved.placement.maximized = IsZoomed();

    for (int tab = 0; tab < kPageKindCount; ++tab) saved.pages[tab] = Page(tab).SettingsAtClose();
    saved.breeding = breeding_;
    PrivateProfileFile settings(settingsPath_.c_str());
    WriteSettings(settings, saved);
}
