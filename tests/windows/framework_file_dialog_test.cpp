// The save-file dialog, answered by a timer that types a name into it as a user would.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "framework/file_dialog.h"

namespace {

constexpr UINT kTickMs = 50;
constexpr int kGiveUpTicks = 200;  // ten seconds

struct Typist {
    std::wstring name;  // empty: press Cancel
    bool found = false;
    bool givingUp = false;  // press Cancel whatever the name, and count as not found
    int ticks = 0;
};

// The timer's procedure has no context of its own; one dialog runs at a time.
Typist* answering = nullptr;

BOOL CALLBACK AnswerDialog(HWND hwnd, LPARAM context) {
    auto* typist = reinterpret_cast<Typist*>(context);
    wchar_t className[16] = {};
    GetClassNameW(hwnd, className, 16);
    if (std::wstring(className) != L"#32770" || IsWindowVisible(hwnd) == FALSE) return TRUE;
    // The explorer-style dialog keeps the name in a combo box (cmb13), the older one in an edit.
    HWND nameBox = GetDlgItem(hwnd, 0x47C);
    if (nameBox == nullptr) nameBox = GetDlgItem(hwnd, 0x480);
    if (nameBox == nullptr) return TRUE;
    if (typist->givingUp) {
        typist->found = false;
        PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
        return FALSE;
    }
    typist->found = true;
    if (typist->name.empty()) {
        PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
    } else {
        SetWindowTextW(nameBox, typist->name.c_str());
        PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
    }
    return FALSE;
}

void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
    if (answering == nullptr) return;  // a tick already queued when the dialog ended
    if (++answering->ticks == kGiveUpTicks) answering->givingUp = true;
    EnumThreadWindows(GetCurrentThreadId(), &AnswerDialog, reinterpret_cast<LPARAM>(answering));
}

// Runs the dialog and answers it as a user would, from the dialog's own thread: a timer of this
// thread fires inside the dialog's message loop. No second thread takes part; under Wine on a
// busy machine, a helper thread polling the windows while the first dialog of a process started
// now and then left that dialog stopped for good. The answer is given again until the dialog
// closes, since Wine's dialog can show itself before it takes commands. After ten seconds it is
// cancelled and counts as never found (-99), so that the test fails instead of hanging.
INT_PTR RunAnswered(CFileDialog& dialog, const std::wstring& name) {
    Typist typist{name};
    answering = &typist;
    const UINT_PTR timer = SetTimer(nullptr, 0, kTickMs, &OnTick);
    const INT_PTR result = dialog.DoModal();
    KillTimer(nullptr, timer);
    answering = nullptr;
    return typist.found ? result : -99;
}

std::wstring TempFolder() {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return folder;
}

CFileDialog CsvSaveDialog() {
    CFileDialog dialog(false, "csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    dialog.AddFilter("CSVファイル(*.csv)", "*.csv");
    dialog.AddFilter("すべてのファイル(*.*)", "*.*");
    return dialog;
}

TEST(FrameworkFileDialog, ANameWithoutExtensionGetsTheDefaultOne) {
    CFileDialog dialog = CsvSaveDialog();
    const std::wstring typed = TempFolder() + L"zelkor_export_\u5E7C\u99D2";
    ASSERT_EQ(RunAnswered(dialog, typed), IDOK);
    EXPECT_EQ(dialog.GetPathNameW(), typed + L".csv");
    // The same path in code page 932, for the writer that takes system texts.
    const std::string path = dialog.GetPathName();
    const std::string name = "\\zelkor_export_幼駒.csv";
    ASSERT_GT(path.size(), name.size());
    EXPECT_EQ(path.substr(path.size() - name.size()), name);
}

TEST(FrameworkFileDialog, APathCodePage932CannotHoldIsNotGuessed) {
    CFileDialog dialog = CsvSaveDialog();
    const std::wstring typed = TempFolder() + L"caf\u00E9.csv";
    ASSERT_EQ(RunAnswered(dialog, typed), IDOK);
    EXPECT_EQ(dialog.GetPathNameW(), typed);
    EXPECT_EQ(dialog.GetPathName(), "");  // "cafe.csv" or "caf?.csv" would name another file
}

TEST(FrameworkFileDialog, CancelGivesNoPath) {
    CFileDialog dialog = CsvSaveDialog();
    EXPECT_EQ(RunAnswered(dialog, L""), IDCANCEL);
    EXPECT_EQ(dialog.GetPathNameW(), L"");
    EXPECT_EQ(dialog.GetPathName(), "");
}

}  // namespace
