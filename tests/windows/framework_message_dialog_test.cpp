// The program's own message box: the buttons of each type with the default and the answer of Esc,
// the text whole in its control however long, in whatever font it takes, and the caption.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "framework/message_dialog.h"
#include "framework/readable_font.h"

namespace {

// What a timer of this thread saw of the next message dialog before it answered it.
struct SeenDialog {
    bool seen = false;
    std::wstring caption, text;
    std::vector<int> buttons;  // IDOK, IDCANCEL, IDYES, IDNO, those present
    int defaultId = 0;
    std::string textFits;  // "": the text, wrapped at its control's width in its font, fits it
    int answerWith = IDCANCEL;
};

SeenDialog* seeing = nullptr;

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string TextFits(HWND control, const std::wstring& text) {
    RECT client{};
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT needed{0, 0, client.right, 0};
    DrawTextW(dc, text.c_str(), -1, &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    if (needed.right <= client.right && needed.bottom <= client.bottom) return "";
    return "needs " + std::to_string(needed.right) + " x " + std::to_string(needed.bottom) +
           ", has " + std::to_string(client.right) + " x " + std::to_string(client.bottom);
}

BOOL CALLBACK Look(HWND hwnd, LPARAM) {
    HWND text = GetDlgItem(hwnd, 0xFFFF);
    if (seeing == nullptr || seeing->seen || text == nullptr || !IsWindowVisible(hwnd)) return TRUE;
    seeing->seen = true;
    seeing->caption = TextOf(hwnd);
    seeing->text = TextOf(text);
    seeing->textFits = TextFits(text, seeing->text);
    for (int id : {IDOK, IDCANCEL, IDYES, IDNO})
        if (GetDlgItem(hwnd, id) != nullptr) seeing->buttons.push_back(id);
    seeing->defaultId = LOWORD(SendMessageW(hwnd, DM_GETDEFID, 0, 0));
    PostMessageW(hwnd, WM_COMMAND, static_cast<WPARAM>(seeing->answerWith), 0);
    return FALSE;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), &Look, 0);
}

TEST(FrameworkMessageDialog, EachTypeHasItsButtonsItsDefaultAndItsAnswerToEsc) {
    // Japanese as the messages have it, and a word longer than a line.
    const std::wstring texts[] = {
        L"Zelkor.datがこのゲームに合いません。検査で正常でない値があり、このまま読むと一覧は"
        L"でたらめになります。\n\nDATA15 牝系 0x105A2000：正常",
        std::wstring(40, L'x') + L" " + std::wstring(150, L'y') + L"\n&OK",
    };
    struct Case {
        UINT type;
        std::vector<int> buttons;
        int defaultId;
        int answerWith;  // IDCANCEL: Esc or the close box
        int answer;
    } const cases[] = {
        {MB_OK, {IDOK}, IDOK, IDCANCEL, IDOK},
        {MB_OK | MB_ICONWARNING, {IDOK}, IDOK, IDOK, IDOK},
        {MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDYES, IDCANCEL, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, IDYES, IDYES},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL, IDCANCEL},
        {MB_YESNOCANCEL, {IDCANCEL, IDYES, IDNO}, IDYES, IDNO, IDNO},
    };
    // Japanese to show: where the prefix's font cannot, the box takes another face, and its
    // text must still fit (tests/fonts/fresh_prefix_test.sh runs this in such a prefix).
    const std::wstring textsBefore = TextsToShow();
    SetTextsToShow(L"牝系正常");
    const UINT_PTR timer = SetTimer(nullptr, 0, 30, &Tick);
    for (const Case& c : cases) {
        for (const std::wstring& text : texts) {
            SeenDialog seen;
            seen.answerWith = c.answerWith;
            seeing = &seen;
            EXPECT_EQ(ShowMessageDialog(nullptr, text, L"Zelkor", c.type), c.answer) << c.type;
            seeing = nullptr;
            ASSERT_TRUE(seen.seen) << c.type;
            EXPECT_EQ(seen.caption, L"Zelkor");
            EXPECT_EQ(seen.text, text);
            EXPECT_EQ(seen.textFits, "") << c.type;
            EXPECT_EQ(seen.buttons, c.buttons) << c.type;
            EXPECT_EQ(seen.defaultId, c.defaultId) << c.type;
        }
    }
    KillTimer(nullptr, timer);
    SetTextsToShow(textsBefore);
}

}  // namespace
