// The search dialog: the thread that opens the whole game and searches it, the timer that shows
// its progress, the report when it ends, and the save.
#include "app/locate_dlg.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

#include "base/kept_file.h"
#include "base/text.h"
#include "framework/app.h"
#include "gamelink/game_link.h"
#include "gamelink/memory_map.h"
#include "horses/locate/locate.h"
#include "pages/address_file_fit.h"
#include "presentation/locate_text.h"
#include "resources/resource.h"

namespace {

// Posted by the search's thread when it has ended.
constexpr UINT kSearchEndedMessage = WM_APP + 0x30;
constexpr UINT_PTR kProgressTimer = 1;
// The dialog polls the shared counters at this interval, so the search's thread posts no message
// until it ends.
constexpr UINT kProgressIntervalMs = 100;
// The progress bar's range.
constexpr int kProgressSteps = 1000;
// Messages are formatted in a buffer of this many bytes.
constexpr std::size_t kMessageSize = 256;

}  // namespace

// What the dialog and the search's thread share: the progress and the stop flag while it runs,
// the outcome once it has ended (read only after the thread is done).
struct CLocateDlg::Search : LocateProgress {
    HWND dialog = nullptr;
    std::atomic<std::uint32_t> done{0};
    // Starts at 1, not 0, because ShowProgress divides by it and the timer may fire before the
    // first Advance.
    std::atomic<std::uint32_t> total{1};
    std::atomic<bool> stop{false};
    ResultCode code = ResultCode::Success;
    GameMemoryMap map;
    LocateReport report;

    // Runs on the search's thread; a false result is how the stop flag reaches the search. The two
    // counters are stored one after the other, so a timer tick can see a new `done` beside an old
    // `total`, which ShowProgress allows for. A total of 0 becomes 1 to keep the division valid.
    bool Advance(std::uint32_t doneNow, std::uint32_t totalNow) override {
        done = doneNow;
        total = totalNow == 0 ? 1 : totalNow;
        return !stop;
    }
};

CLocateDlg::CLocateDlg(CWnd* parent) : CDialog(IDD_LOCATE_DIALOG, parent) {}

CLocateDlg::~CLocateDlg() {
    // The handle is still set only when SearchEnded has not run. The flag goes up before the wait,
    // which would otherwise last for the whole search, and the wait must finish before search_ is
    // freed, since the thread writes into it.
    if (thread_ != nullptr) {
        search_->stop = true;
        ::WaitForSingleObject(thread_, INFINITE);
        ::CloseHandle(thread_);
    }
}

// Nothing may be thrown out of a thread function, as that would end the program. Each exception
// becomes a result code instead, and every path reaches the PostMessageW, without which the dialog
// would go on showing a running search.
DWORD WINAPI CLocateDlg::RunSearch(void* context) {
    auto* search = static_cast<Search*>(context);
    try {
        GameMemory* memory = nullptr;
        search->code = OpenWholeGame(&memory, search->map);
        if (search->code == ResultCode::Success) {
            search->report = LocateGameData(*memory, search->map, search);
            memory->Close();
        }
    } catch (const std::bad_alloc&) {
        search->code = ResultCode::OutOfMemory;
    } catch (...) {
        search->code = ResultCode::UnexpectedError;
    }
    ::PostMessageW(search->dialog, kSearchEndedMessage, 0, 0);
    return 0;
}

bool CLocateDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ::SendDlgItemMessageW(hwnd_, IDC_LOCATE_PROGRESS, PBM_SETRANGE32, 0, kProgressSteps);
    search_ = std::make_unique<Search>();
    // Set before the thread exists: it may run at once and needs the window to post to.
    search_->dialog = hwnd_;
    // The thread borrows the Search while the dialog keeps ownership. Even if the search ends
    // immediately, its posted message waits in the queue until this method has returned, so the
    // timer is already set when SearchEnded kills it.
    thread_ = ::CreateThread(nullptr, 0, &CLocateDlg::RunSearch, search_.get(), 0, nullptr);
    // A failed start takes the same way out as a failed search: the code is stored and the message
    // posted by hand, and SearchEnded shows the text. No timer is needed, and thread_ stays null.
    if (thread_ == nullptr) {
        search_->code = ResultCode::UnexpectedError;
        PostMessage(kSearchEndedMessage);
    } else {
        ::SetTimer(hwnd_, kProgressTimer, kProgressIntervalMs, nullptr);
    }
    return true;
}

void CLocateDlg::SetItemText(int id, const char* text) const {
    CWnd(GetDlgItem(id)).SetWindowText(text);
}

void CLocateDlg::ShowProgress() const {
    const std::uint64_t done = search_->done, total = search_->total;
    // The product is taken in 64 bits, since a 32-bit count times 1000 could overflow 32 bits.
    // With 3 of 8 done the position is 3 * 1000 / 8 = 375. The minimum keeps it within the bar's
    // range when `done` is ahead of `total`.
    const auto position =
        static_cast<WPARAM>(std::min<std::uint64_t>(done, total) * kProgressSteps / total);
    ::SendDlgItemMessageW(hwnd_, IDC_LOCATE_PROGRESS, PBM_SETPOS, position, 0);
}

bool CLocateDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message == WM_TIMER && wParam == kProgressTimer) {
        ShowProgress();
    } else if (message == kSearchEndedMessage) {
        SearchEnded();
    } else {
        return false;
    }
    *result = 0;
    return true;
}

void CLocateDlg::SearchEnded() {
    // The end is handled once; a further message finds the flag cleared.
    if (!searching_) return;
    searching_ = false;
    ::KillTimer(hwnd_, kProgressTimer);
    // The message is posted shortly before the thread function returns. Waiting here guarantees
    // that the thread is finished before its code, map and report are read.
    if (thread_ != nullptr) {
        ::WaitForSingleObject(thread_, INFINITE);
        ::CloseHandle(thread_);
        // Tells the destructor that there is no thread left to wait for and no handle to close.
        thread_ = nullptr;
    }
    // Tested before the outcome: once the player has asked to stop, the dialog closes even if the
    // search completed in the meantime, and its result is dropped.
    if (search_->stop) {
        EndDialog(IDCANCEL);
        return;
    }
    // The button that stopped the search now closes the dialog, because OnCancel acts on
    // searching_, cleared above.
    SetItemText(IDCANCEL, "閉じる");
    CWnd(GetDlgItem(IDCANCEL)).EnableWindow(true);
    if (search_->code != ResultCode::Success) {
        char message[kMessageSize];
        FormatResultMessage(search_->code, message, sizeof message);
        SetItemText(IDC_LOCATE_STATUS, message);
        return;
    }
    ::SendDlgItemMessageW(hwnd_, IDC_LOCATE_PROGRESS, PBM_SETPOS, kProgressSteps, 0);
    const std::string text = LocateText(search_->report, search_->map);
    SetItemText(IDC_LOCATE_REPORT, text.c_str());
    if (search_->report.AllFound()) {
        // Filled only here, which makes it the gate for OnOK and Save: after an error or an
        // incomplete report it stays empty and neither writes anything. The text saved is exactly
        // the report shown.
        found_ = text;
        SetItemText(IDC_LOCATE_STATUS,
                    AddressFileOfThisProgramExists()
                        ? "15個すべてが見つかり、検査も正常です。「保存」でZelkor.exeの隣の"
                          "Zelkor.datに書きます（今のファイルはZelkor.dat.bak、すでにあれば"
                          ".bak2、.bak3…と空いている名前で残します）。"
                        : "15個すべてが見つかり、検査も正常です。「保存」でZelkor.exeの隣に"
                          "Zelkor.datを作ります。");
        CWnd save(GetDlgItem(IDC_LOCATE_SAVE));
        save.EnableWindow(true);
        save.SetFocus();
    } else {
        SetItemText(IDC_LOCATE_STATUS,
                    "見つからないか、配置からは決められない値があるため、Zelkor.datは保存"
                    "できません。下の報告で候補を確かめ、使い方.txtの4章「決められないとき」"
                    "の手順を試してください。解決しないときは、zelkor-cli snapshot whole.zsnap "
                    "--whole で取ったスナップショットを報告に添えてください。");
    }
}

void CLocateDlg::OnOK() {
    if (!found_.empty()) Save();
}

void CLocateDlg::OnCancel() {
    if (!searching_) {
        // The dialog's result agrees with Saved(), however it is closed after a save.
        EndDialog(saved_ ? IDOK : IDCANCEL);
        return;
    }
    // The search stops at its next step and then ends the dialog.
    search_->stop = true;
    SetItemText(IDC_LOCATE_STATUS, "中止しています…");
    // The dialog stays open until SearchEnded arrives and sees the stop flag; until then another
    // press would have nothing to add.
    CWnd(GetDlgItem(IDCANCEL)).EnableWindow(false);
}

bool CLocateDlg::OnCommand(int id, int notifyCode, HWND) {
    if (id != IDC_LOCATE_SAVE || notifyCode != BN_CLICKED) return false;
    Save();
    return true;
}

void CLocateDlg::Save() {
    if (found_.empty() || saved_) return;
    const std::wstring path = AddressFileOfThisProgram();
    // With an empty path nothing is written, and the default outcome of this result supplies the
    // status text.
    KeptWriteResult written;
    if (!path.empty()) written = WriteKeepingOld(path.c_str(), found_);
    // The file lies beside the program: its name says where.
    const std::wstring kept = ShownPath(written.keptAs);
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // kept. A path ending in "\Zelkor.dat.bak" gives "Zelkor.dat.bak".
    const std::string keptName = Cp932FromWide(kept.substr(kept.find_last_of(L"\\/") + 1));
    SetItemText(IDC_LOCATE_STATUS,
                SavedFileText(written.outcome, "Zelkor.dat", written.keptAs.empty() ? "" : keptName)
                    .c_str());
    // An unchanged file counts as saved too. After any other outcome found_ and the button stay as
    // they are, so the player can try again.
    if (written.outcome != KeptWrite::Written && written.outcome != KeptWrite::Unchanged) return;
    // The next refresh checks the new file; the player closes the dialog after reading where the
    // old one went.
    ForgetAddressFileJudgement();
    saved_ = true;
    CWnd(GetDlgItem(IDC_LOCATE_SAVE)).EnableWindow(false);
    // The save button may have had the focus and is now disabled; a disabled control would leave
    // the keyboard without a target.
    CWnd(GetDlgItem(IDCANCEL)).SetFocus();
}
