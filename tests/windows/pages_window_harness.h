// Drives the real main window and its pages in this test program: the main dialog created
// modeless with a settings file of the test's own, the windows' messages pumped here, buttons
// and headers clicked as a user would, message boxes and the save dialog answered by a timer.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>

#include <string>
#include <vector>

#include "app/zelkor_dlg.h"
#include "base/text.h"
#include "demo/simulated_game.h"
#include "demo/world.h"
#include "demo/world_builder.h"
#include "framework/app.h"
#include "pages/page_refresh.h"
#include "resources/resource.h"
#include "tests/support/expected_rows.h"

// Handles the queued messages of this thread, as the modal loop would.
inline void PumpMessages() {
    MSG message;
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (PreTranslateDialogMessage(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(10);
    }
}

inline std::wstring TempPath(const std::wstring& name) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

// The settings file of one test: a fresh file in the temporary folder named after the test.
inline std::wstring FreshSettingsFile() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        std::string("zelkor_") + info->test_suite_name() + "_" + info->name() + ".ini";
    const std::wstring path = TempPath(std::wstring(name.begin(), name.end()));
    DeleteFileW(path.c_str());
    return path;
}

inline void WriteSetting(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                         const std::wstring& value) {
    WritePrivateProfileStringW(section, key, value.c_str(), file.c_str());
}

inline std::wstring ReadSetting(const std::wstring& file, const wchar_t* section,
                                const wchar_t* key) {
    wchar_t text[1024] = {};
    GetPrivateProfileStringW(section, key, L"<absent>", text, 1024, file.c_str());
    return text;
}

// One run of the program's main window: opened at construction, closed (and so saved) by Close
// or at the end.
class ZelkorWindow {
public:
    // The window reads and writes `settingsFile` instead of the file beside the executable.
    explicit ZelkorWindow(const std::wstring& settingsFile) : dialog(Utf8FromWide(settingsFile)) {
        InitCommonControlClasses();
        app.SetMainWnd(&dialog);
        opened = dialog.Create(nullptr);
        PumpMessages();
    }
    ~ZelkorWindow() { Close(); }

    // Closes with the close box: the dialog ends and saves every setting.
    void Close() {
        if (dialog.IsWindow()) {
            dialog.SendMessage(WM_CLOSE);
            PumpMessages();
        }
        app.SetMainWnd(nullptr);
    }

    std::string Caption() const { return Cp932FromWide(WindowTextW(dialog.GetSafeHwnd())); }

    static std::wstring WindowTextW(HWND hwnd) {
        wchar_t text[512] = {};
        GetWindowTextW(hwnd, text, 512);
        return text;
    }

    // Clicks tab `index` with the mouse.
    void ClickTab(int index) {
        HWND tabs = dialog.TabControl().GetSafeHwnd();
        RECT item{};
        SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
        const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(tabs, WM_LBUTTONUP, 0, at);
        PumpMessages();
    }

    // Presses a button or toggles a check box of page `tab`, as a click does.
    void Click(int tab, int controlId) {
        SendMessageW(dialog.Page(tab).GetDlgItem(controlId), BM_CLICK, 0, 0);
        PumpMessages();
    }
    void Refresh(int tab) { Click(tab, IDC_REFRESH); }

    bool Checked(int tab, int controlId) {
        return IsDlgButtonChecked(dialog.Page(tab).GetSafeHwnd(), controlId) == BST_CHECKED;
    }
    bool Enabled(int tab, int controlId) {
        return IsWindowEnabled(dialog.Page(tab).GetDlgItem(controlId)) != FALSE;
    }

    CListCtrl& List(int tab) { return dialog.Page(tab).ListView(); }

    // Clicks the header of list-view column `column` of page `tab`.
    void ClickHeader(int tab, int column) {
        HWND header = List(tab).GetHeaderCtrl();
        RECT item{};
        SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column),
                     reinterpret_cast<LPARAM>(&item));
        const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
        SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(header, WM_LBUTTONUP, 0, at);
        PumpMessages();
    }

    CWinApp app;
    CZelkorDlg dialog;
    bool opened = false;
};

// Answers the dialog boxes of this thread until Join: the save dialog has the name it offers
// recorded and gets `fileName` typed and confirmed (L"<cancel>" presses Cancel; empty: no save
// dialog is expected), and every message box has its text recorded and is answered with Yes when
// it asks, else OK. The answers come from a timer of this thread, which fires inside the boxes'
// own message loops: no second thread takes part, since under Wine on a busy machine a helper
// thread polling the windows while a save dialog started now and then left the dialog stopped.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::wstring fileName = L"") : fileName_(std::move(fileName)) {
        answering_ = this;
        timer_ = SetTimer(nullptr, 0, kTickMs, &DialogAnswerer::Tick);
    }
    ~DialogAnswerer() { Join(); }
    DialogAnswerer(const DialogAnswerer&) = delete;
    DialogAnswerer& operator=(const DialogAnswerer&) = delete;
    void Join() {
        if (timer_ != 0) KillTimer(nullptr, timer_);
        timer_ = 0;
        if (answering_ == this) answering_ = nullptr;
    }
    bool Answered() const { return !messages_.empty(); }
    bool FileDialogAnswered() const { return fileAnswered_; }
    // The file name the save dialog offered before anything was typed.
    const std::wstring& SuggestedName() const { return suggestedName_; }
    // The texts of the message boxes, in the order they came.
    const std::vector<std::string>& Messages() const { return messages_; }
    std::string MessageText() const { return messages_.empty() ? std::string() : messages_.back(); }

private:
    static constexpr UINT kTickMs = 30;

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (answering_ == nullptr) return;  // a tick already queued at Join
        EnumThreadWindows(GetCurrentThreadId(), &DialogAnswerer::Look,
                          reinterpret_cast<LPARAM>(answering_));
    }

    static BOOL CALLBACK Look(HWND hwnd, LPARAM context) {
        auto* self = reinterpret_cast<DialogAnswerer*>(context);
        wchar_t className[16] = {};
        GetClassNameW(hwnd, className, 16);
        if (std::wstring(className) != L"#32770" || IsWindowVisible(hwnd) == FALSE) return TRUE;
        if (self->answeredWindows_.size() > 0 && self->answeredWindows_.back() == hwnd) return TRUE;
        HWND nameBox = GetDlgItem(hwnd, 0x47C);
        if (nameBox == nullptr) nameBox = GetDlgItem(hwnd, 0x480);
        if (nameBox != nullptr && !self->fileName_.empty() && !self->fileAnswered_) {
            self->fileAnswered_ = true;
            self->suggestedName_ = ZelkorWindow::WindowTextW(nameBox);
            self->answeredWindows_.push_back(hwnd);
            if (self->fileName_ == L"<cancel>") {
                PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
            } else {
                SetWindowTextW(nameBox, self->fileName_.c_str());
                PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
            }
            return FALSE;
        }
        HWND text = GetDlgItem(hwnd, 0xFFFF);
        if (text == nullptr || nameBox != nullptr) return TRUE;
        self->messages_.push_back(Cp932FromWide(ZelkorWindow::WindowTextW(text)));
        self->answeredWindows_.push_back(hwnd);
        PostMessageW(hwnd, WM_COMMAND, GetDlgItem(hwnd, IDYES) != nullptr ? IDYES : IDOK, 0);
        return FALSE;
    }

    // The timer's procedure has no context of its own; one answerer is active at a time.
    inline static DialogAnswerer* answering_ = nullptr;
    UINT_PTR timer_ = 0;
    std::wstring fileName_;
    bool fileAnswered_ = false;
    std::wstring suggestedName_;
    std::vector<HWND> answeredWindows_;
    std::vector<std::string> messages_;
};

// The rows each reader must return from the world the simulated game laid out.
class DemoExpectation {
public:
    explicit DemoExpectation(const SimulatedGame& game) {
        DescribeDemoWorld(game.Seed(), builder_);
        built_ = game.BuildWorld(world_);
    }
    DemoExpectation(std::uint32_t seed, std::uint32_t base, std::uint32_t statics,
                    std::uint32_t bss) {
        DescribeDemoWorld(seed, builder_);
        built_ = SimulatedGame::BuildWorldOf(seed, base, statics, bss, world_);
    }
    bool Built() const { return built_; }
    std::vector<HorseRow> Rows(HorseCategory category, HorseFilter filter) const {
        return demo::ExpectedRows(builder_, world_, category, filter);
    }

private:
    demo::WorldBuilder builder_;
    DemoWorld world_;
    bool built_ = false;
};

inline constexpr HorseFilter kNoBoxes[4] = {{0xFF, 0x08, 0x08, 0, 0},
                                            {0xFF, 0x08, 0x08, 0, 0},
                                            {0, 0x08, 0x08, 0, 0},
                                            {0, 0x08, 0x08, 0, 0}};

// The rows a refresh read against `expected`, the rows its reader must return, after a refresh
// that restored no header sort: the page adds each row's sub-parameter total and stamps its place
// in the list. The first differences, one block per row, or an empty text when every row agrees.
inline std::string DifferenceFromExpectedRows(const HorseRow* rows, std::int32_t rowCount,
                                              HorseCategory category,
                                              const std::vector<HorseRow>& expected) {
    constexpr int kRowsShown = 3;
    std::string differences;
    if (rowCount != static_cast<std::int32_t>(expected.size())) {
        return "row count: expected " + std::to_string(expected.size()) + ", actual " +
               std::to_string(rowCount) + "\n";
    }
    int differing = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        HorseRow row = expected[i];
        row.subParamTotal = SubParamTotal(row);
        row.listIndex = static_cast<std::uint16_t>(i);
        const std::string difference = demo::DescribeRowDifference(row, rows[i], category);
        if (!difference.empty() && ++differing <= kRowsShown)
            differences += "row " + std::to_string(i) + "\n" + difference;
    }
    return differences;
}

// The same for the rows a page of the window shows.
inline std::string DifferenceFromExpectedRows(const CHorseListPage& page,
                                              const std::vector<HorseRow>& expected) {
    return DifferenceFromExpectedRows(page.Rows(), page.RowCount(), page.Kind().category, expected);
}
