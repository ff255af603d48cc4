// The save-file dialog, answered by a helper thread that types a name into it as a user would.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "framework/file_dialog.h"

namespace {

struct Typist {
    DWORD threadOfDialog;
    std::wstring name;  // empty: press Cancel
    std::atomic<bool> found{false};
    std::atomic<bool> givingUp{false};  // press Cancel whatever the name, and count as not found
};

BOOL CALLBACK FindDialog(HWND hwnd, LPARAM context) {
    auto* typist = reinterpret_cast<Typist*>(context);
    wchar_t className[16] = {};
    GetClassNameW(hwnd, className, 16);
    if (GetWindowThreadProcessId(hwnd, nullptr) != typist->threadOfDialog ||
        std::wstring(className) != L"#32770" || IsWindowVisible(hwnd) == FALSE)
        return TRUE;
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

// Runs the dialog while another thread answers it. The answer is given again until the dialog
// closes: on a busy machine Wine's dialog can show itself before it takes commands, and an answer
// it drops would leave it open for ever. After ten seconds it is cancelled and counts as never
// found (-99), so that the test fails instead of hanging.
INT_PTR RunAnswered(CFileDialog& dialog, const std::wstring& name) {
    Typist typist{GetCurrentThreadId(), name};
    std::atomic<bool> closed{false};
    std::thread helper([&typist, &closed] {
        for (int i = 0; !closed; ++i) {
            Sleep(50);
            if (i == 200) typist.givingUp = true;
            EnumWindows(&FindDialog, reinterpret_cast<LPARAM>(&typist));
        }
    });
    const INT_PTR result = dialog.DoModal();
    closed = true;
    helper.join();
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
