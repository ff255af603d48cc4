// CDialog's creation, its modal loop and the one dialog procedure that finds the object and
// dispatches each message; also centring a window and the dialogs' keyboard navigation in the
// message loops.
#include "framework/dialog.h"

#include <windowsx.h>

#include "framework/readable_font.h"

namespace {

// A dialog window of ours holds its object in its DWLP_USER slot. The slot is read from the
// window itself, with no lookup by name: every message of the dialog, each cell a list asks it
// for among them, starts by finding the object, and a window property lookup costs a round trip
// to the window server under Wine.
void LinkObject(HWND hwnd, CDialog* dialog) {
    ::SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(dialog));
}

HINSTANCE ProgramInstance() {
    return ::GetModuleHandleW(nullptr);
}

}  // namespace

void DDX_Control(CDataExchange& dx, int id, CWnd& control) {
    if (dx.SaveAndValidate()) return;  // binding is one-way, at initialisation
    HWND item = dx.Dialog().GetDlgItem(id);
    control.Attach(item);
    if (item == nullptr) dx.ReportMissing();
}

CDialog::CDialog(int templateId, CWnd* parent)
    : templateId_(templateId), parent_(parent != nullptr ? parent->GetSafeHwnd() : nullptr) {}

CDialog::~CDialog() {
    if (hwnd_ == nullptr) return;
    // The derived parts are gone already: unlink first so no handler runs on them.
    HWND hwnd = hwnd_;
    Detach();
    ::DestroyWindow(hwnd);
}

CDialog* CDialog::FromHandle(HWND hwnd) {
    if (hwnd == nullptr) return nullptr;
    // Any window may be asked about; only a dialog that runs our dialog procedure has our object
    // in its slot (another dialog may keep something else there).
    const auto procedure = reinterpret_cast<DLGPROC>(::GetWindowLongPtrW(hwnd, DWLP_DLGPROC));
    if (procedure != &CDialog::DialogProc) return nullptr;
    return reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
}

void CDialog::Detach() {
    if (hwnd_ != nullptr) LinkObject(hwnd_, nullptr);
    hwnd_ = nullptr;
}

bool CDialog::Create(CWnd* parent) {
    if (hwnd_ != nullptr) return false;
    if (parent != nullptr) parent_ = parent->GetSafeHwnd();
    modal_ = false;
    ending_ = false;
    HWND hwnd = CreateWindowOfTemplate(parent_);
    return hwnd != nullptr && hwnd_ == hwnd;
}

HWND CDialog::CreateWindowOfTemplate(HWND parent) {
    const auto context = reinterpret_cast<LPARAM>(this);
    if (memoryTemplate_ != nullptr)
        return ::CreateDialogIndirectParamW(ProgramInstance(),
                                            static_cast<const DLGTEMPLATE*>(memoryTemplate_),
                                            parent, &CDialog::DialogProc, context);
    return ::CreateDialogParamW(ProgramInstance(), MAKEINTRESOURCEW(templateId_), parent,
                                &CDialog::DialogProc, context);
}

bool CDialog::Create(int templateId, CWnd* parent) {
    if (hwnd_ != nullptr) return false;
    templateId_ = templateId;
    return Create(parent);
}

INT_PTR CDialog::DoModal() {
    if (hwnd_ != nullptr) return -1;
    modal_ = true;
    ending_ = false;
    result_ = -1;
    HWND owner = parent_;
    HWND hwnd = CreateWindowOfTemplate(owner);
    if (hwnd == nullptr) {
        modal_ = false;
        return -1;
    }
    // The owner takes no input while this dialog runs, as with the system's modal dialogs.
    const bool disableOwner = owner != nullptr && ::IsWindowEnabled(owner) != FALSE;
    if (disableOwner) ::EnableWindow(owner, FALSE);
    if (!ending_ && hwnd_ != nullptr && ::IsWindowVisible(hwnd_) == FALSE)
        ::ShowWindow(hwnd_, SW_SHOWNORMAL);

    RunModalLoop();

    // Give the owner its input back before the dialog goes, so activation returns to it.
    if (disableOwner) ::EnableWindow(owner, TRUE);
    if (hwnd_ != nullptr) {
        ::ShowWindow(hwnd_, SW_HIDE);
        ::DestroyWindow(hwnd_);
    }
    modal_ = false;
    return result_;
}

void CDialog::RunModalLoop() {
    MSG message;
    while (!ending_ && hwnd_ != nullptr) {
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT belongs to the loop outside this one: end here and hand it on.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got == -1) break;
        if (PreTranslateDialogMessage(message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void CDialog::EndDialog(int result) {
    result_ = result;
    if (modal_) {
        ending_ = true;
        // Wake the modal loop in case no other message is on its way.
        if (hwnd_ != nullptr) ::PostMessageW(hwnd_, WM_NULL, 0, 0);
        return;
    }
    DestroyWindow();
}

bool CDialog::UpdateData(bool saveAndValidate) {
    if (hwnd_ == nullptr) return false;
    CDataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return dx.AllBound();
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::DoDataExchange(CDataExchange&) {}

void CDialog::OnOK() {
    UpdateData(true);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

bool CDialog::OnCommand(int, int, HWND) {
    return false;
}
bool CDialog::OnNotify(NMHDR*, LRESULT*) {
    return false;
}
void CDialog::OnSize(UINT, int, int) {}
bool CDialog::OnPaint() {
    return false;
}
HICON CDialog::OnQueryDragIcon() {
    return nullptr;
}
void CDialog::OnRButtonUp(UINT, POINT) {}
void CDialog::OnDestroy() {}
bool CDialog::OnMessage(UINT, WPARAM, LPARAM, LRESULT*) {
    return false;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The boundary with Windows: nothing thrown below may cross it.
    try {
        CDialog* dialog = nullptr;
        if (message == WM_INITDIALOG) {
            dialog = reinterpret_cast<CDialog*>(lParam);
            if (dialog == nullptr) return TRUE;
            dialog->hwnd_ = hwnd;
            LinkObject(hwnd, dialog);
            return dialog->InitDialog();
        }
        dialog = FromHandle(hwnd);
        if (dialog == nullptr) return FALSE;  // before WM_INITDIALOG or after the object went
        return dialog->Dispatch(message, wParam, lParam);
    } catch (...) {
        return FALSE;
    }
}

INT_PTR CDialog::InitDialog() {
    RECT before{};
    ::GetWindowRect(hwnd_, &before);
    dialogFont_ = UseReadableDialogFont(hwnd_);
    const bool setFocus = OnInitDialog();
    // A top-level dialog that its initialisation did not move is centred, so a window without
    // a stored place opens in the middle of the screen.
    if (hwnd_ != nullptr && (GetStyle() & WS_CHILD) == 0 && !IsIconic() && !IsZoomed()) {
        RECT after{};
        ::GetWindowRect(hwnd_, &after);
        if (after.left == before.left && after.top == before.top) CenterWindow(hwnd_);
    }
    return setFocus ? TRUE : FALSE;
}

INT_PTR CDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT answer = 0;
    if (OnMessage(message, wParam, lParam, &answer)) {
        ::SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, answer);
        return TRUE;
    }
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            HWND control = reinterpret_cast<HWND>(lParam);
            if (code == BN_CLICKED && id == IDOK) {
                OnOK();
                return TRUE;
            }
            if (code == BN_CLICKED && id == IDCANCEL) {
                OnCancel();
                return TRUE;
            }
            return OnCommand(id, code, control) ? TRUE : FALSE;
        }
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header == nullptr) return FALSE;
            LRESULT result = 0;
            if (!OnNotify(header, &result)) return FALSE;
            if (hwnd_ != nullptr) ::SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
            return TRUE;
        }
        case WM_SIZE:
            OnSize(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return FALSE;
        case WM_PAINT:
            return OnPaint() ? TRUE : FALSE;
        case WM_QUERYDRAGICON:
            // One of the messages whose answer is the dialog procedure's own return value.
            return reinterpret_cast<INT_PTR>(OnQueryDragIcon());
        case WM_RBUTTONUP:
            OnRButtonUp(static_cast<UINT>(wParam),
                        POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return FALSE;
        case WM_DESTROY:
            OnDestroy();
            return FALSE;
        case WM_NCDESTROY:
            Detach();
            return FALSE;
        default:
            return FALSE;
    }
}

void CenterWindow(HWND hwnd) {
    if (hwnd == nullptr) return;
    RECT window{};
    ::GetWindowRect(hwnd, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT area = monitor.rcWork;

    RECT around = area;
    HWND owner = ::GetWindow(hwnd, GW_OWNER);
    if (owner != nullptr && ::IsWindowVisible(owner) != FALSE && ::IsIconic(owner) == FALSE)
        ::GetWindowRect(owner, &around);

    int x = around.left + ((around.right - around.left) - width) / 2;
    int y = around.top + ((around.bottom - around.top) - height) / 2;
    if (x + width > area.right) x = area.right - width;
    if (y + height > area.bottom) y = area.bottom - height;
    if (x < area.left) x = area.left;
    if (y < area.top) y = area.top;
    ::SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool PreTranslateDialogMessage(MSG& message) {
    for (HWND hwnd = message.hwnd; hwnd != nullptr;) {
        if (CDialog::FromHandle(hwnd) != nullptr && ::IsDialogMessageW(hwnd, &message) != FALSE)
            return true;
        if ((::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) == 0) break;
        hwnd = ::GetParent(hwnd);
    }
    return false;
}
