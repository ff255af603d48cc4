// The search for Zelkor.dat from the window: a refresh without the file, or with one that does
// not fit the running game, says so and offers the search; the search shows its progress and
// then its report, 保存 writes the file beside the program with the old one kept, and the
// refresh reads with it. A file replaced while the game runs is judged again. 中止 stops the
// search and writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "demo/simulated_game.h"
#include "tests/support/whole_file.h"
#include "tests/windows/pages_window_harness.h"

namespace {

// Answers the message boxes of the test's thread with `answer` and drives the search dialog
// from a helper thread: `save` waits for 保存 and presses it, otherwise 中止 is pressed as soon
// as the dialog shows. It records what the boxes and the dialog showed.
class SearchDriver {
public:
    SearchDriver(int answer, bool save)
        : thread_(GetCurrentThreadId()), answer_(answer), save_(save) {
        helper_ = std::thread([this] {
            // The search reads the whole game; under Wine on a busy machine it may take a while.
            for (int i = 0; i < 6000 && !stop_; ++i) {
                Sleep(20);
                EnumThreadWindows(thread_, &SearchDriver::Look, reinterpret_cast<LPARAM>(this));
            }
        });
    }
    ~SearchDriver() { Join(); }
    void Join() {
        stop_ = true;
        if (helper_.joinable()) helper_.join();
    }

    std::vector<std::string> messages;
    int searches = 0;     // search dialogs seen
    int highestStep = 0;  // the progress bar's furthest position before the end
    int finalStep = 0;    // its position when 保存 was pressed
    std::string report;   // the report shown when 保存 was pressed
    std::string status;

private:
    static std::string Text(HWND hwnd) { return Cp932FromWide(ZelkorWindow::WindowTextW(hwnd)); }

    static BOOL CALLBACK Look(HWND hwnd, LPARAM context) {
        auto* self = reinterpret_cast<SearchDriver*>(context);
        wchar_t className[16] = {};
        GetClassNameW(hwnd, className, 16);
        if (std::wstring(className) != L"#32770" || IsWindowVisible(hwnd) == FALSE) return TRUE;
        if (std::find(self->done_.begin(), self->done_.end(), hwnd) != self->done_.end())
            return TRUE;
        if (HWND progress = GetDlgItem(hwnd, IDC_LOCATE_PROGRESS); progress != nullptr) {
            const int step = static_cast<int>(SendMessageW(progress, PBM_GETPOS, 0, 0));
            HWND save = GetDlgItem(hwnd, IDC_LOCATE_SAVE);
            if (!self->save_) {
                PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
            } else if (IsWindowEnabled(save)) {
                self->finalStep = step;
                self->report = Text(GetDlgItem(hwnd, IDC_LOCATE_REPORT));
                self->status = Text(GetDlgItem(hwnd, IDC_LOCATE_STATUS));
                PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDC_LOCATE_SAVE, BN_CLICKED),
                             reinterpret_cast<LPARAM>(save));
            } else {
                return FALSE;
            }
            ++self->searches;
            self->done_.push_back(hwnd);
            return FALSE;
        }
        HWND text = GetDlgItem(hwnd, 0xFFFF);
        if (text == nullptr) return TRUE;
        self->messages.push_back(Text(text));
        self->done_.push_back(hwnd);
        const int answer = GetDlgItem(hwnd, self->answer_) != nullptr ? self->answer_ : IDOK;
        PostMessageW(hwnd, WM_COMMAND, answer, 0);
        return FALSE;
    }

    DWORD thread_;
    int answer_;
    bool save_;
    std::atomic<bool> stop_{false};
    std::vector<HWND> done_;
    std::thread helper_;
};

std::wstring BackupOf(const std::wstring& file) {
    return file + L".bak";
}

// Zelkor.dat's text with the values of DATA03 and DATA04 swapped: stallions read as broodmares.
std::string Swapped(const std::string& text) {
    std::string swapped = text;
    const std::size_t three = swapped.find("DATA03="), four = swapped.find("DATA04=");
    if (three == std::string::npos || four == std::string::npos) return swapped;
    const std::string a = swapped.substr(three + 7, 8), b = swapped.substr(four + 7, 8);
    swapped.replace(three + 7, 8, b);
    swapped.replace(four + 7, 8, a);
    return swapped;
}

void WriteText(const std::wstring& path, const std::string& text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

TEST(AppLocate, AMissingOrUnfitZelkorDatIsOfferedTheSearchWhoseSavedFileTheRefreshReads) {
    SimulatedGame game;
    ASSERT_TRUE(game.Running()) << Utf8FromWide(game.Error());
    const std::wstring file = AddressFileOfThisProgram();
    const std::string written = ReadWholeFile(file);
    ASSERT_EQ(AddressLines(written).size(), 15u * 16u) << written;
    DeleteFileW(file.c_str());
    DeleteFileW(BackupOf(file).c_str());
    const DemoExpectation expectation(game.Seed(), game.Base());
    ASSERT_TRUE(expectation.Built());
    ZelkorWindow window(FreshSettingsFile());
    ASSERT_TRUE(window.opened);

    // No file: the refresh asks, the search finds all fifteen, and the refresh reads with them.
    SearchDriver missing(IDYES, true);
    window.Refresh(0);
    missing.Join();
    ASSERT_EQ(missing.messages.size(), 1u);
    EXPECT_EQ(missing.messages[0].find("Zelkor.datがありません。"), 0u) << missing.messages[0];
    EXPECT_EQ(missing.searches, 1);
    EXPECT_EQ(missing.finalStep, 1000);
    EXPECT_NE(missing.status.find("15個すべてが見つかり"), std::string::npos) << missing.status;
    EXPECT_NE(missing.report.find("; DATA01 幼駒: 0x"), std::string::npos) << missing.report;
    EXPECT_EQ(AddressLines(ReadWholeFile(file)), AddressLines(written));
    EXPECT_EQ(GetFileAttributesW(BackupOf(file).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(DifferenceFromExpectedRows(window.dialog.Page(0),
                                         expectation.Rows(YoungHorseCategory, kNoBoxes[0])),
              "");

    // A file that does not fit: the refresh says so; the file saved keeps the old one beside it.
    const std::string swapped = Swapped(ReadWholeFile(file));
    WriteText(file, swapped);
    SearchDriver unfit(IDYES, true);
    window.Refresh(3);
    unfit.Join();
    ASSERT_EQ(unfit.messages.size(), 1u);
    EXPECT_EQ(unfit.messages[0].find("Zelkor.datがこのゲームに合いません。"), 0u)
        << unfit.messages[0];
    EXPECT_EQ(unfit.searches, 1);
    EXPECT_EQ(AddressLines(ReadWholeFile(file)), AddressLines(written));
    EXPECT_EQ(ReadWholeFile(BackupOf(file)), swapped);
    EXPECT_EQ(DifferenceFromExpectedRows(window.dialog.Page(3),
                                         expectation.Rows(BroodmareCategory, kNoBoxes[3])),
              "");

    // The file fits now and was judged: the next refresh asks nothing.
    SearchDriver quiet(IDYES, true);
    window.Refresh(2);
    quiet.Join();
    EXPECT_TRUE(quiet.messages.empty());
    EXPECT_EQ(quiet.searches, 0);
    EXPECT_GT(window.dialog.Page(2).RowCount(), 0);

    // A file replaced while the game runs is judged again; declined, the refresh reads with it.
    WriteText(file, swapped);
    SearchDriver declined(IDNO, true);
    window.Refresh(2);
    declined.Join();
    ASSERT_EQ(declined.messages.size(), 1u);
    EXPECT_EQ(declined.messages[0].find("Zelkor.datがこのゲームに合いません。"), 0u);
    EXPECT_EQ(declined.searches, 0);
    EXPECT_EQ(ReadWholeFile(file), swapped);
    WriteText(file, written);
    DeleteFileW(BackupOf(file).c_str());
}

TEST(AppLocate, ADeclinedSearchReadsNothingWithoutAFileAndAStoppedSearchWritesNothing) {
    SimulatedGame game;
    ASSERT_TRUE(game.Running()) << Utf8FromWide(game.Error());
    const std::wstring file = AddressFileOfThisProgram();
    const std::string written = ReadWholeFile(file);
    DeleteFileW(BackupOf(file).c_str());
    ZelkorWindow window(FreshSettingsFile());
    ASSERT_TRUE(window.opened);

    // The system menu's search, stopped: the dialog closes and the file is as it was.
    SearchDriver stopped(IDYES, false);
    window.dialog.PostMessage(WM_SYSCOMMAND, IDM_LOCATE_ADDRESS_FILE, 0);
    PumpMessages();
    for (int i = 0; i < 500 && stopped.searches == 0; ++i) PumpMessages();
    for (int i = 0; i < 50; ++i) PumpMessages();
    stopped.Join();
    EXPECT_EQ(stopped.searches, 1);
    EXPECT_EQ(ReadWholeFile(file), written);
    EXPECT_EQ(GetFileAttributesW(BackupOf(file).c_str()), INVALID_FILE_ATTRIBUTES);

    // Without a file, and the search declined: the refresh says how to make one, and lists nothing.
    DeleteFileW(file.c_str());
    SearchDriver declined(IDNO, true);
    window.Refresh(0);
    declined.Join();
    ASSERT_EQ(declined.messages.size(), 2u);
    EXPECT_EQ(declined.messages[0].find("Zelkor.datがありません。"), 0u);
    char expected[256];
    FormatResultMessage(ResultCode::AddressFileMissing, expected, sizeof expected);
    EXPECT_EQ(declined.messages[1], expected);
    EXPECT_EQ(declined.searches, 0);
    EXPECT_EQ(window.dialog.Page(0).RowCount(), 0);
    WriteText(file, written);
}

}  // namespace
