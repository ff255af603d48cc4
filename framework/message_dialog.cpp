// The message dialog: its template made in memory, its parts laid out around the text as the
// chosen font measures it, and the answer of the button pressed.
#include "framework/message_dialog.h"

#include <algorithm>
#include <vector>

#include "framework/dialog.h"

namespace {

// The ids of the text, as the system's message box has it, and of the icon.
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0x0440;
// The classes of the template's controls, by their atoms.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
// The face and size the template asks for; the framework replaces a face that cannot show the
// program's texts.
constexpr WORD kPointSize = 9;
const wchar_t kFace[] = L"MS UI Gothic";

struct Button {
    int id;
    const wchar_t* label;
};

std::vector<Button> ButtonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, L"OK"}, {IDCANCEL, L"キャンセル"}};
        case MB_YESNOCANCEL:
            return {{IDYES, L"はい(&Y)"}, {IDNO, L"いいえ(&N)"}, {IDCANCEL, L"キャンセル"}};
        case MB_YESNO:
            return {{IDYES, L"はい(&Y)"}, {IDNO, L"いいえ(&N)"}};
        default:
            return {{IDOK, L"OK"}};
    }
}

const wchar_t* IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return MAKEINTRESOURCEW(32513);  // IDI_HAND, as a W name
        case MB_ICONQUESTION:
            return MAKEINTRESOURCEW(32514);  // IDI_QUESTION, as a W name
        case MB_ICONEXCLAMATION:
            return MAKEINTRESOURCEW(32515);  // IDI_EXCLAMATION, as a W name
        case MB_ICONASTERISK:
            return MAKEINTRESOURCEW(32516);  // IDI_ASTERISK, as a W name
        default:
            return nullptr;
    }
}

// A dialog template in memory (DLGTEMPLATE and its items), in 16-bit units.
class TemplateWriter {
public:
    TemplateWriter(DWORD style, WORD itemCount) {
        Double(style);
        Double(0);  // extended style
        words_.push_back(itemCount);
        for (int i = 0; i < 4; ++i) words_.push_back(0);  // place and size: laid out later
        words_.push_back(0);                              // no menu
        words_.push_back(0);                              // the dialog class
        Text(L"");                                        // the caption is set later
        words_.push_back(kPointSize);
        Text(kFace);
    }
    void Item(DWORD style, int id, WORD atom, const wchar_t* text) {
        if (words_.size() % 2 != 0) words_.push_back(0);  // items start on 32-bit boundaries
        Double(style | WS_CHILD | WS_VISIBLE);
        Double(0);
        for (int i = 0; i < 4; ++i) words_.push_back(0);
        words_.push_back(static_cast<WORD>(id));
        words_.push_back(0xFFFF);
        words_.push_back(atom);
        Text(text);
        words_.push_back(0);  // no creation data
    }
    const void* Data() const { return words_.data(); }

private:
    void Double(DWORD value) {
        words_.push_back(LOWORD(value));
        words_.push_back(HIWORD(value));
    }
    void Text(const wchar_t* text) {
        for (; *text != L'\0'; ++text) words_.push_back(static_cast<WORD>(*text));
        words_.push_back(0);
    }
    std::vector<WORD> words_;
};

class CMessageDialog : public CDialog {
public:
    CMessageDialog(CWnd* owner, const std::wstring& text, const std::wstring& title, UINT type)
        : CDialog(0, owner),
          text_(text),
          title_(title),
          type_(type),
          buttons_(ButtonsOf(type)),
          icon_(IconOf(type) != nullptr ? ::LoadIconW(nullptr, IconOf(type)) : nullptr),
          template_(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                    static_cast<WORD>(buttons_.size() + 2)) {
        template_.Item(SS_ICON, kIconId, kStaticClass, L"");
        // SS_NOPREFIX: an "&" of a message is shown, not taken for a mnemonic.
        template_.Item(SS_LEFT | SS_NOPREFIX, kTextId, kStaticClass, text_.c_str());
        for (std::size_t i = 0; i < buttons_.size(); ++i)
            template_.Item((i == DefaultIndex() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP |
                               (i == 0 ? WS_GROUP : 0),
                           buttons_[i].id, kButtonClass, buttons_[i].label);
        UseMemoryTemplate(template_.Data());
    }

protected:
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        ::SetWindowTextW(hwnd_, title_.c_str());
        HWND icon = GetDlgItem(kIconId);
        if (icon_ != nullptr)
            ::SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
        else
            ::ShowWindow(icon, SW_HIDE);
        LayOut();
        const int defaultId = buttons_[DefaultIndex()].id;
        ::SendMessageW(hwnd_, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
        ::SetFocus(GetDlgItem(defaultId));
        if ((type_ & MB_ICONMASK) != 0) ::MessageBeep(type_ & MB_ICONMASK);
        return false;
    }
    void OnOK() override { Answer(IDOK); }
    void OnCancel() override {
        for (const Button& button : buttons_)
            if (button.id == IDCANCEL) return EndDialog(IDCANCEL);
        for (const Button& button : buttons_)
            if (button.id == IDNO) return EndDialog(IDNO);
        EndDialog(IDOK);
    }
    bool OnCommand(int id, int notifyCode, HWND) override {
        if (notifyCode != BN_CLICKED || (id != IDYES && id != IDNO)) return false;
        Answer(id);
        return true;
    }

private:
    std::size_t DefaultIndex() const {
        return (type_ & MB_DEFMASK) == MB_DEFBUTTON2 && buttons_.size() > 1 ? 1 : 0;
    }

    // Only a button the dialog has answers it.
    void Answer(int id) {
        for (const Button& button : buttons_)
            if (button.id == id) return EndDialog(id);
    }

    void LayOut();

    std::wstring text_;
    std::wstring title_;
    UINT type_;
    std::vector<Button> buttons_;
    HICON icon_;
    TemplateWriter template_;
};

// The size of `text` in the dialog's font: wrapped at `width`, as a left-aligned static control
// draws it.
SIZE MeasureText(HDC dc, const std::wstring& text, int width, UINT flags) {
    RECT bounds{0, 0, width, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds, flags | DT_CALCRECT);
    return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
}

void CMessageDialog::LayOut() {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const int areaWidth = monitor.rcWork.right - monitor.rcWork.left;
    const int areaHeight = monitor.rcWork.bottom - monitor.rcWork.top;

    // The spacing in dialog units, as the system lays its boxes out: a margin of 7, buttons of
    // 50 by 14 at the least, 4 apart.
    RECT spacing{7, 7, 50, 14};
    ::MapDialogRect(hwnd_, &spacing);
    const int margin = spacing.left;
    RECT gapUnits{4, 0, 0, 0};
    ::MapDialogRect(hwnd_, &gapUnits);
    const int gap = gapUnits.left;
    const int iconSize = icon_ != nullptr ? ::GetSystemMetrics(SM_CXICON) : 0;
    const int iconPart = icon_ != nullptr ? iconSize + margin : 0;

    HDC dc = ::GetDC(hwnd_);
    const HGDIOBJ previous = ::SelectObject(dc, DialogFont());
    // Lines wrap at half the screen's width; a longer word may widen the text up to the screen.
    const int widest = std::max<int>(areaWidth - iconPart - 4 * margin, spacing.right);
    SIZE text = MeasureText(dc, text_, std::min(areaWidth / 2, widest),
                            DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    text.cx = std::min<LONG>(text.cx, widest);
    text.cy = std::min<LONG>(text.cy, std::max<LONG>(areaHeight - 6 * margin, margin));

    int buttonWidth = spacing.right;
    int buttonHeight = spacing.bottom;
    for (const Button& button : buttons_) {
        const SIZE label = MeasureText(dc, button.label, areaWidth, DT_SINGLELINE);
        buttonWidth = std::max<int>(buttonWidth, label.cx + 2 * margin);
        buttonHeight = std::max<int>(buttonHeight, label.cy + margin / 2);
    }
    ::SelectObject(dc, previous);
    ::ReleaseDC(hwnd_, dc);

    const int buttonCount = static_cast<int>(buttons_.size());
    const int buttonsWidth = buttonCount * buttonWidth + (buttonCount - 1) * gap;
    const int contentHeight = std::max<int>(text.cy, iconSize);
    const int clientWidth = std::max<int>(iconPart + text.cx, buttonsWidth) + 2 * margin;
    const int clientHeight = margin + contentHeight + margin + buttonHeight + margin;

    ::MoveWindow(GetDlgItem(kIconId), margin, margin, iconSize, iconSize, FALSE);
    ::MoveWindow(GetDlgItem(kTextId), margin + iconPart, margin + (contentHeight - text.cy) / 2,
                 text.cx, text.cy, FALSE);
    const int buttonsTop = margin + contentHeight + margin;
    int left = (clientWidth - buttonsWidth) / 2;
    for (const Button& button : buttons_) {
        ::MoveWindow(GetDlgItem(button.id), left, buttonsTop, buttonWidth, buttonHeight, FALSE);
        left += buttonWidth + gap;
    }

    RECT frame{0, 0, clientWidth, clientHeight};
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    SetWindowPos(nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

int ShowMessageDialog(HWND owner, const std::wstring& text, const std::wstring& title, UINT type) {
    CWnd ownerWindow(owner);
    CMessageDialog dialog(owner != nullptr ? &ownerWindow : nullptr, text, title, type);
    const INT_PTR answer = dialog.DoModal();
    return answer > 0 ? static_cast<int>(answer) : 0;
}
