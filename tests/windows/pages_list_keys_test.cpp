// The habits of a Windows list on every page: typing a name's first characters selects the next
// horse so named, Ctrl+A selects every row, Ctrl+C copies the header and the selected rows, and
// says so when another program keeps the clipboard.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "demo/simulated_game.h"
#include "tests/windows/pages_window_harness.h"

namespace {

constexpr int kTab = 2;

// Presses `key` on the list with Ctrl held down, as the keyboard would deliver it.
void PressWithControl(CListCtrl& list, WPARAM key) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE wasControl = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(list.GetSafeHwnd(), WM_KEYDOWN, key, 1);
    SendMessageW(list.GetSafeHwnd(), WM_KEYUP, key, 1 | (3u << 30));
    keys[VK_CONTROL] = wasControl;
    SetKeyboardState(keys);
    PumpMessages();
}

void SelectOnly(CListCtrl& list, const std::vector<int>& rows) {
    list.SetItemSelected(-1, false);
    for (const int row : rows) list.SetItemSelected(row, true);
    if (!rows.empty()) {
        LVITEMW focus{};
        focus.stateMask = LVIS_FOCUSED;
        focus.state = LVIS_FOCUSED;
        SendMessageW(list.GetSafeHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(rows.back()),
                     reinterpret_cast<LPARAM>(&focus));
    }
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"<clipboard not opened>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void PutOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (!text.empty()) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        ASSERT_NE(block, nullptr);
        wcscpy(static_cast<wchar_t*>(GlobalLock(block)), text.c_str());
        GlobalUnlock(block);
        SetClipboardData(CF_UNICODETEXT, block);
    }
    CloseClipboard();
}

// Holds the clipboard open from a window of another thread, as another program would, from
// construction until `holdMs` have passed or Release is called, whichever comes first.
class ClipboardHolder {
public:
    explicit ClipboardHolder(DWORD holdMs)
        : held_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          release_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        thread_ = std::thread([this, holdMs] {
            HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          nullptr, nullptr);
            opened_ = window != nullptr && OpenClipboard(window);
            SetEvent(held_);
            WaitForSingleObject(release_, holdMs);
            if (opened_) CloseClipboard();
            if (window != nullptr) DestroyWindow(window);
        });
        WaitForSingleObject(held_, INFINITE);
    }
    ~ClipboardHolder() {
        Release();
        CloseHandle(held_);
        CloseHandle(release_);
    }
    bool Holding() const { return opened_; }
    void Release() {
        SetEvent(release_);
        if (thread_.joinable()) thread_.join();
    }

private:
    HANDLE held_;
    HANDLE release_;
    bool opened_ = false;
    std::thread thread_;
};

class PagesListKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Running());
        ASSERT_TRUE(window.opened);
        window.ClickTab(kTab);
        window.Refresh(kTab);
        ASSERT_GT(List().GetItemCount(), 10);
    }
    CListCtrl& List() { return window.List(kTab); }
    std::wstring Name(int row) { return WideFromCp932(List().GetItemText(row, 0)); }

    SimulatedGame game;
    ZelkorWindow window{FreshSettingsFile()};
};

TEST_F(PagesListKeys, TypingAFirstCharacterSelectsTheNextHorseSoNamedAndWrapsToTheTop) {
    std::vector<int> named;
    for (int row = 0; row < List().GetItemCount(); ++row)
        if (Name(row).starts_with(L"\u30DF")) named.push_back(row);  // ミ
    ASSERT_GE(named.size(), 2u) << "the simulated game names at least two horses ミ...";

    struct Case {
        const char* name;
        int selected;
        int expected;
    };
    const Case cases[] = {
        {"from the first so named, the next one", named.front(), named[1]},
        {"from the row before the first, the first", named.front() - 1, named.front()},
        {"from the last so named, wrapping to the first", named.back(), named.front()},
    };
    for (const Case& c : cases) {
        if (c.selected < 0) continue;
        SelectOnly(List(), {c.selected});
        // The list gathers quickly typed characters into one search; each case types anew.
        Sleep(600);
        SendMessageW(List().GetSafeHwnd(), WM_CHAR, L'\u30DF', 1);
        PumpMessages();
        EXPECT_EQ(List().GetSelectedItems(), std::vector<int>{c.expected}) << c.name;
    }
}

TEST_F(PagesListKeys, ControlASelectsEveryRow) {
    SelectOnly(List(), {1});
    PressWithControl(List(), 'A');
    EXPECT_EQ(static_cast<int>(List().GetSelectedItems().size()), List().GetItemCount());
}

TEST_F(PagesListKeys, ControlCCopiesTheHeaderAndTheSelectedRowsInTheListsOrders) {
    CListCtrl& list = List();
    // A dragged display order: the copy follows what the user sees.
    std::vector<int> order(static_cast<std::size_t>(list.GetColumnCount()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(order.size() - 1 - i);
    ASSERT_TRUE(list.SetColumnOrderArray(static_cast<int>(order.size()), order.data()));
    const std::vector<int> selected{2, 5, 9};
    SelectOnly(list, {9, 2, 5});

    std::wstring expected;
    for (int row = -1; row < static_cast<int>(selected.size()); ++row) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0) expected += L'\t';
            expected += WideFromCp932(row < 0 ? list.GetColumnText(order[i])
                                              : list.GetItemText(selected[row], order[i]));
        }
        expected += L"\r\n";
    }
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();

    PressWithControl(list, 'C');
    EXPECT_EQ(ClipboardText(), expected);
    EXPECT_NE(expected.find(L"\u99AC\u540D"), std::wstring::npos);  // 馬名, the name's header
}

TEST_F(PagesListKeys, ControlCWaitsBrieflyForAClipboardHeldElsewhereAndElseSaysItCouldNotCopy) {
    SelectOnly(List(), {0, 1});
    const std::wstring before = L"held before the copy";
    struct Case {
        const char* name;
        DWORD holdMs;
        bool copied;
    };
    const Case cases[] = {
        // Released well inside the retries: the copy goes through as if nothing had happened.
        {"held for a moment", 80, true},
        // Held past every retry: the user is told, and the clipboard keeps what it held.
        {"held for long", 5000, false},
    };
    for (const Case& c : cases) {
        PutOnClipboard(before);
        ClipboardHolder holder(c.holdMs);
        ASSERT_TRUE(holder.Holding()) << c.name;
        DialogAnswerer answer;
        PressWithControl(List(), 'C');
        answer.Join();
        holder.Release();
        const std::wstring text = ClipboardText();
        if (c.copied) {
            EXPECT_TRUE(answer.Messages().empty()) << c.name << ": " << answer.MessageText();
            EXPECT_TRUE(text.starts_with(L"\u99AC\u540D")) << c.name;  // 馬名, the header
        } else {
            ASSERT_EQ(answer.Messages().size(), 1u) << c.name;
            EXPECT_EQ(answer.Messages()[0],
                      "クリップボードを他のプログラムが使用中のため、コピーできませんでした。"
                      "もう一度お試しください。")
                << c.name;
            EXPECT_EQ(text, before) << c.name;
        }
    }
}

}  // namespace
