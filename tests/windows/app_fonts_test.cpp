// The fonts of Zelkor's windows show Japanese whatever the Wine prefix maps: the tab control, the
// pages' button and boxes, the list, the message box and the search dialog hold glyphs for the
// program's texts; the fonts asked for are kept where they show them; and with no Japanese font
// at all the program says what to install before its window shows, and then opens. The test
// command runs these in its own mapped prefix and again, from tests/fonts/fresh_prefix_test.sh, in
// a fresh prefix without the mapping (ZELKOR_FONT_CASE=unmapped) and with no Japanese font (=none).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/program_fonts.h"
#include "framework/readable_font.h"
#include "tests/windows/pages_window_harness.h"

namespace fs = std::filesystem;

namespace {

// What the prefix these tests run in holds, as the test command says: the faces asked for
// mapped to Japanese ones (unset), no mapping ("unmapped") or no Japanese font ("none").
std::string FontCase() {
    const char* value = std::getenv("ZELKOR_FONT_CASE");
    return value != nullptr ? value : "";
}

const wchar_t* const kTexts[] = {L"幼駒", L"更新", L"繁殖牝馬"};

// The text of a window however long it is, code page 932.
std::string WholeText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Cp932FromWide(text);
}

HFONT FontOf(HWND window) {
    return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

// The texts whose glyphs the font of `window` lacks, with the face the system gave; empty when
// it has them all.
std::string MissingGlyphs(HWND window) {
    HFONT font = FontOf(window);
    std::string missing;
    for (const wchar_t* text : kTexts)
        if (!FontHasGlyphs(font, text)) missing += " " + Utf8FromWide(text);
    return missing.empty() ? missing
                           : "lacks" + missing + " (face " + Utf8FromWide(GivenFace(font)) + ")";
}

std::string AskedFace(HWND window) {
    LOGFONTW description{};
    GetObjectW(FontOf(window), sizeof description, &description);
    return Cp932FromWide(description.lfFaceName);
}

LONG HeightOf(HWND window) {
    LOGFONTW description{};
    GetObjectW(FontOf(window), sizeof description, &description);
    return description.lfHeight;
}

// Reads, from a timer of this thread, the glyphs of the fonts of the controls `ids` of the next
// visible dialog that has the control `markId`, and then sends it the command `answer`.
class DialogFontReader {
public:
    DialogFontReader(int markId, std::vector<int> ids, int answer)
        : markId_(markId), ids_(std::move(ids)), answer_(answer) {
        reading_ = this;
        timer_ = SetTimer(nullptr, 0, 30, &DialogFontReader::Tick);
    }
    ~DialogFontReader() {
        KillTimer(nullptr, timer_);
        reading_ = nullptr;
    }
    DialogFontReader(const DialogFontReader&) = delete;
    DialogFontReader& operator=(const DialogFontReader&) = delete;

    bool seen = false;
    std::string markText;              // the text of the control that marks the dialog
    std::vector<std::string> missing;  // MissingGlyphs of each control of `ids`

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (reading_ != nullptr && !reading_->seen)
            EnumThreadWindows(GetCurrentThreadId(), &DialogFontReader::Look,
                              reinterpret_cast<LPARAM>(reading_));
    }
    static BOOL CALLBACK Look(HWND hwnd, LPARAM context) {
        auto* self = reinterpret_cast<DialogFontReader*>(context);
        HWND mark = GetDlgItem(hwnd, self->markId_);
        if (IsWindowVisible(hwnd) == FALSE || mark == nullptr) return TRUE;
        self->seen = true;
        self->markText = WholeText(mark);
        for (int id : self->ids_) self->missing.push_back(MissingGlyphs(GetDlgItem(hwnd, id)));
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(self->answer_, BN_CLICKED), 0);
        return FALSE;
    }
    inline static DialogFontReader* reading_ = nullptr;
    UINT_PTR timer_ = 0;
    int markId_;
    std::vector<int> ids_;
    int answer_;
};

TEST(AppFonts, TheTabsTheButtonTheBoxesTheListTheMessageBoxAndTheSearchShowJapanese) {
    if (FontCase() == "none") GTEST_SKIP() << "no Japanese font in this prefix";
    const std::wstring settings = FreshSettingsFile();
    WriteSetting(settings, L"System", L"FontSize", L"120");
    ZelkorWindow window(settings);
    ASSERT_TRUE(window.opened);
    CHorseListPage& page = window.dialog.Page(3);
    struct Control {
        const char* name;
        HWND window;
        const char* askedFace;  // the face the template or the page asks for
    } const controls[] = {
        {"tab control", window.dialog.TabControl().GetSafeHwnd(), "MS UI Gothic"},
        {"button 更新", page.GetDlgItem(IDC_REFRESH), "MS Shell Dlg"},
        {"check box", page.GetDlgItem(IDC_CHK9), "MS Shell Dlg"},
        {"list", page.ListView().GetSafeHwnd(), "ＭＳ ゴシック"},
        {"list header", page.ListView().GetHeaderCtrl(), "ＭＳ ゴシック"},
    };
    for (const Control& control : controls) {
        ASSERT_NE(control.window, nullptr) << control.name;
        EXPECT_EQ(MissingGlyphs(control.window), "") << control.name;
        // Where the prefix maps the faces asked for, they are kept; where it does not, another
        // face shows the texts.
        if (FontCase().empty()) {
            EXPECT_EQ(AskedFace(control.window), control.askedFace) << control.name;
        } else {
            EXPECT_NE(AskedFace(control.window), control.askedFace) << control.name;
        }
    }
    // The list keeps the size of FontSize, whatever its face.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(HeightOf(page.ListView().GetSafeHwnd()), -MulDiv(12, dpi, 72));

    // The message box: its text and its button.
    {
        DialogFontReader reader(0xFFFF, {0xFFFF, IDOK}, IDOK);
        EXPECT_EQ(AfxMessageBox("繁殖牝馬の一覧を更新できませんでした。"), IDOK);
        ASSERT_TRUE(reader.seen);
        EXPECT_EQ(reader.markText, "繁殖牝馬の一覧を更新できませんでした。");
        EXPECT_EQ(reader.missing, (std::vector<std::string>{"", ""}));
    }
    // The search dialog from the system menu: its status, its report and its button 中止.
    {
        DialogFontReader reader(IDC_LOCATE_PROGRESS,
                                {IDC_LOCATE_STATUS, IDC_LOCATE_REPORT, IDCANCEL}, IDCANCEL);
        window.dialog.PostMessage(WM_SYSCOMMAND, IDM_LOCATE_ADDRESS_FILE, 0);
        for (int i = 0; i < 300 && !reader.seen; ++i) PumpMessages();
        for (int i = 0; i < 20; ++i) PumpMessages();
        ASSERT_TRUE(reader.seen);
        EXPECT_EQ(reader.missing, (std::vector<std::string>{"", "", ""}));
    }
}

// A copy of Zelkor.exe in a folder of the test's own, so that the settings it writes at close
// stay away from the build.
fs::path CopyOfZelkor() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    const fs::path folder =
        fs::temp_directory_path() / ("zelkor-fonts-" + std::to_string(GetCurrentProcessId()));
    std::error_code error;
    fs::create_directories(folder, error);
    fs::copy_file(fs::path(path).parent_path() / L"Zelkor.exe", folder / L"Zelkor.exe",
                  fs::copy_options::overwrite_existing, error);
    return folder / L"Zelkor.exe";
}

// The visible top-level windows of process `id`, found by what the tests look for: a message box
// (its text) and the main window (its caption ends in "Zelkor").
struct ProgramWindows {
    explicit ProgramWindows(DWORD id) : processId(id) {}
    DWORD processId;
    HWND message = nullptr;
    std::string messageText;
    HWND main = nullptr;
};

BOOL CALLBACK FindProgramWindows(HWND hwnd, LPARAM context) {
    auto* found = reinterpret_cast<ProgramWindows*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != found->processId || IsWindowVisible(hwnd) == FALSE) return TRUE;
    if (HWND text = GetDlgItem(hwnd, 0xFFFF); text != nullptr) {
        found->message = hwnd;
        found->messageText = WholeText(text);
        return TRUE;
    }
    const std::wstring caption = ZelkorWindow::WindowTextW(hwnd);
    if (caption.size() >= 6 && caption.compare(caption.size() - 6, 6, L"Zelkor") == 0)
        found->main = hwnd;
    return TRUE;
}

TEST(AppFonts, WithoutAJapaneseFontZelkorSaysWhatToInstallBeforeItsWindowAndThenOpens) {
    const bool noFont = FontCase() == "none";
    ShowProgramTextsInEveryWindow();
    ASSERT_EQ(SomeFontShowsTexts(), !noFont) << "the prefix is not what ZELKOR_FONT_CASE says";

    const fs::path exe = CopyOfZelkor();
    std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               exe.parent_path().c_str(), &startup, &info));
    std::vector<std::string> messages;
    std::vector<HWND> answered;
    bool mainBeforeMessage = false;
    ProgramWindows found(info.dwProcessId);
    // Each wait fails after seconds with what was seen.
    for (int waited = 0; waited < 20000 && found.main == nullptr; waited += 50) {
        Sleep(50);
        found = ProgramWindows(info.dwProcessId);
        EnumWindows(&FindProgramWindows, reinterpret_cast<LPARAM>(&found));
        if (found.message == nullptr) continue;
        // The window waits until the message is answered.
        mainBeforeMessage = mainBeforeMessage || found.main != nullptr;
        found.main = nullptr;
        if (std::find(answered.begin(), answered.end(), found.message) != answered.end()) continue;
        answered.push_back(found.message);
        messages.push_back(found.messageText);
        PostMessageW(found.message, WM_COMMAND, IDOK, 0);
    }
    const bool opened = found.main != nullptr;
    if (opened) PostMessageW(found.main, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(info.hProcess, 20000) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    std::error_code error;
    fs::remove_all(exe.parent_path(), error);

    EXPECT_TRUE(opened) << "the main window did not open";
    EXPECT_TRUE(ended);
    EXPECT_FALSE(mainBeforeMessage);
    if (noFont) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], NoJapaneseFontWarning());
    } else {
        EXPECT_TRUE(messages.empty()) << messages[0];
    }
}

}  // namespace
