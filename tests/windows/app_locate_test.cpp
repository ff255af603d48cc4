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
#include "tests/windows/held_values.h"
#include "tests/windows/pages_window_harness.h"

namespace {

// Answers the message boxes of the test's thread with `answer` and drives the search dialog
// from a helper thread: `save` waits for the search to end, presses 保存 when it is enabled and
// closes the dialog once the save has said what it did; otherwise 中止 is pressed as soon as the
// dialog shows. A search that ends with nothing to save, or that has not ended in time, is closed
// at once, so that the test fails quickly with what the dialog showed. It records what the boxes
// and the dialog showed.
class SearchDriver {
public:
    SearchDriver(int answer, bool save)
        : thread_(GetCurrentThreadId()), answer_(answer), save_(save) {
        helper_ = std::thread([this] {
            for (int waited = 0; waited < kPatienceMs && !stop_; waited += kTickMs) {
                Sleep(kTickMs);
                EnumThreadWindows(thread_, &SearchDriver::Look, reinterpret_cast<LPARAM>(this));
            }
            // Out of patience: a search dialog still there is closed, so the test goes on.
            if (!stop_ && dialog_ != nullptr && !closed_) {
                timedOut = true;
                PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                Sleep(200);
                PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
        });
    }
    ~SearchDriver() { Join(); }
    void Join() {
        stop_ = true;
        if (helper_.joinable()) helper_.join();
    }

    std::vector<std::string> messages;
    int searches = 0;       // search dialogs seen
    int finalStep = 0;      // the progress bar's position when the search had ended
    std::string report;     // the report shown then
    std::string status;     // the status line then
    std::string saved;      // the status line after 保存
    bool timedOut = false;  // the search had not ended in time

    // What the dialog showed, for a failure's message.
    std::string Seen() const { return "status: " + status + "\nsaved: " + saved + "\n" + report; }

private:
    // The search reads the whole game; under Wine on a busy machine it may take a while.
    static constexpr int kPatienceMs = 20000;
    static constexpr int kTickMs = 20;

    static std::string Text(HWND hwnd) { return Cp932FromWide(ZelkorWindow::WindowTextW(hwnd)); }

    void Close(HWND hwnd) {
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
        done_.push_back(hwnd);
        closed_ = true;
    }

    static BOOL CALLBACK Look(HWND hwnd, LPARAM context) {
        auto* self = reinterpret_cast<SearchDriver*>(context);
        wchar_t className[16] = {};
        GetClassNameW(hwnd, className, 16);
        if (std::wstring(className) != L"#32770" || IsWindowVisible(hwnd) == FALSE) return TRUE;
        if (std::find(self->done_.begin(), self->done_.end(), hwnd) != self->done_.end())
            return TRUE;
        if (HWND progress = GetDlgItem(hwnd, IDC_LOCATE_PROGRESS); progress != nullptr) {
            if (self->dialog_ != hwnd) {
                self->dialog_ = hwnd;
                self->closed_ = false;
                ++self->searches;
            }
            if (!self->save_) {
                self->Close(hwnd);
                return FALSE;
            }
            // The search has ended once its button says 閉じる.
            if (Text(GetDlgItem(hwnd, IDCANCEL)) != "閉じる") return FALSE;
            HWND save = GetDlgItem(hwnd, IDC_LOCATE_SAVE);
            if (!self->pressed_) {
                self->finalStep = static_cast<int>(SendMessageW(progress, PBM_GETPOS, 0, 0));
                self->report = Text(GetDlgItem(hwnd, IDC_LOCATE_REPORT));
                self->status = Text(GetDlgItem(hwnd, IDC_LOCATE_STATUS));
                if (!IsWindowEnabled(save)) {
                    self->Close(hwnd);  // nothing to save: the test fails with the report
                    return FALSE;
                }
                self->pressed_ = true;
                PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDC_LOCATE_SAVE, BN_CLICKED),
                             reinterpret_cast<LPARAM>(save));
                return FALSE;
            }
            const std::string now = Text(GetDlgItem(hwnd, IDC_LOCATE_STATUS));
            if (now == self->status) return FALSE;  // 保存 not handled yet
            self->saved = now;
            self->Close(hwnd);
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
    bool pressed_ = false;
    std::atomic<HWND> dialog_{nullptr};
    std::atomic<bool> stop_{false};
    std::atomic<bool> closed_{false};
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
    const DemoExpectation expectation(game);
    ASSERT_TRUE(expectation.Built());
    ZelkorWindow window(FreshSettingsFile());
    ASSERT_TRUE(window.opened);

    // No file: the refresh asks, the search finds all fifteen, and the refresh reads with them.
    SearchDriver missing(IDYES, true);
    window.Refresh(0);
    missing.Join();
    EXPECT_EQ(missing.searches, 1);
    ASSERT_FALSE(missing.timedOut) << missing.Seen();
    ASSERT_NE(missing.status.find("15個すべてが見つかり"), std::string::npos) << missing.Seen();
    ASSERT_EQ(missing.messages.size(), 1u);
    EXPECT_EQ(missing.messages[0].find("Zelkor.datがありません。"), 0u) << missing.messages[0];
    EXPECT_EQ(missing.finalStep, 1000);
    EXPECT_NE(missing.status.find("Zelkor.datを作ります"), std::string::npos) << missing.status;
    EXPECT_NE(missing.report.find("; DATA01 幼駒: 0x"), std::string::npos) << missing.report;
    EXPECT_EQ(missing.saved, "Zelkor.dat に書きました。");
    EXPECT_EQ(ValuesOfThisProgramsFile(), ValuesOfWords(written));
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
    ASSERT_NE(unfit.status.find("15個すべてが見つかり"), std::string::npos) << unfit.Seen();
    EXPECT_EQ(unfit.saved, "Zelkor.dat に書きました。元のファイルは Zelkor.dat.bak に残しました。");
    EXPECT_EQ(ValuesOfThisProgramsFile(), ValuesOfWords(written));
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
    // The system menu's search saved over that file: the list read with it is read again, and
    // the older backup stays as it was.
    SearchDriver fromMenu(IDYES, true);
    window.dialog.PostMessage(WM_SYSCOMMAND, IDM_LOCATE_ADDRESS_FILE, 0);
    for (int i = 0; i < 3000 && fromMenu.saved.empty() && !fromMenu.timedOut; ++i) {
        PumpMessages();
        Sleep(10);
    }
    for (int i = 0; i < 50; ++i) PumpMessages();
    fromMenu.Join();
    EXPECT_EQ(fromMenu.saved,
              "Zelkor.dat に書きました。元のファイルは Zelkor.dat.bak2 に残しました。")
        << fromMenu.Seen();
    EXPECT_EQ(ReadWholeFile(BackupOf(file)), swapped);
    EXPECT_EQ(ReadWholeFile(file + L".bak2"), swapped);
    EXPECT_EQ(DifferenceFromExpectedRows(window.dialog.Page(2),
                                         expectation.Rows(StallionCategory, kNoBoxes[2])),
              "");
    WriteText(file, written);
    DeleteFileW(BackupOf(file).c_str());
    DeleteFileW((file + L".bak2").c_str());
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
