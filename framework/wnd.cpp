// CWnd's calls: each one Windows call on the handle, or nothing without one; texts converted from
// code page 932.
#include "framework/wnd.h"

#include "base/text.h"

// Gives up the handle without destroying the window; afterwards this object acts as one without a
// window.
HWND CWnd::Detach() {
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    return hwnd;
}

// The 0 without a window can also be a real answer, so methods for which it means something, such
// as CTabCtrl::GetCurSel, check the handle first.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return hwnd_ != nullptr ? ::SendMessageW(hwnd_, message, wParam, lParam) : 0;
}

// Returns before the message is handled, so anything its parameters point to must still exist when
// it is.
bool CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return hwnd_ != nullptr && ::PostMessageW(hwnd_, message, wParam, lParam) != FALSE;
}

void CWnd::SetWindowText(const char* text) const {
    if (hwnd_ == nullptr) return;
    ::SetWindowTextW(hwnd_, WideFromCp932(text != nullptr ? text : "").c_str());
}

bool CWnd::AppendSystemMenuCommand(UINT id, const char* text) const {
    // Windows uses the low four bits of a WM_SYSCOMMAND id itself, so ids must be multiples of 16:
    // 0x0010 passes, 0x0011 is refused.
    if (hwnd_ == nullptr || (id & 0xFu) != 0 || id >= 0xF000u) return false;
    // FALSE asks for this window's own copy of the system menu, which can be changed without
    // touching other windows.
    HMENU menu = ::GetSystemMenu(hwnd_, FALSE);
    if (menu == nullptr) return false;
    // The program's commands form one group: a separator comes before the first of them, after
    // the system's own commands (0xF000 and above).
    const int count = ::GetMenuItemCount(menu);
    // If the last item is Close (0xF060), a separator is added; after a command 0x0010 has been
    // appended, the next call finds that id last and adds none.
    const UINT last = count > 0 ? ::GetMenuItemID(menu, count - 1) : 0;
    if (last >= 0xF000u && ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr) == FALSE) return false;
    return ::AppendMenuW(menu, MF_STRING, id, WideFromCp932(text != nullptr ? text : "").c_str()) !=
           FALSE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, bool repaint) const {
    if (hwnd_ != nullptr) ::MoveWindow(hwnd_, x, y, width, height, repaint ? TRUE : FALSE);
}

// Right and bottom lie just outside the rectangle, so plain differences give the size: 10, 20,
// 110, 70 becomes 100 by 50.
void CWnd::MoveWindow(const RECT& rect, bool repaint) const {
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

bool CWnd::SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags) const {
    return hwnd_ != nullptr &&
           ::SetWindowPos(hwnd_, insertAfter, x, y, width, height, flags) != FALSE;
}

// True means the window was visible before the call, not that the call succeeded.
bool CWnd::ShowWindow(int command) const {
    return hwnd_ != nullptr && ::ShowWindow(hwnd_, command) != FALSE;
}

// True means the window was disabled before the call, not that it is enabled now.
bool CWnd::EnableWindow(bool enable) const {
    return hwnd_ != nullptr && ::EnableWindow(hwnd_, enable ? TRUE : FALSE) != FALSE;
}

bool CWnd::IsWindowEnabled() const {
    return hwnd_ != nullptr && ::IsWindowEnabled(hwnd_) != FALSE;
}

bool CWnd::IsWindowVisible() const {
    return hwnd_ != nullptr && ::IsWindowVisible(hwnd_) != FALSE;
}

bool CWnd::IsIconic() const {
    return hwnd_ != nullptr && ::IsIconic(hwnd_) != FALSE;
}

bool CWnd::IsZoomed() const {
    return hwnd_ != nullptr && ::IsZoomed(hwnd_) != FALSE;
}

DWORD CWnd::GetStyle() const {
    return hwnd_ != nullptr ? static_cast<DWORD>(::GetWindowLongPtrW(hwnd_, GWL_STYLE)) : 0;
}

void CWnd::GetClientRect(RECT* rect) const {
    if (rect == nullptr) return;
    *rect = RECT{};
    // If the call fails, the caller still gets the zeroed rectangle rather than stale values.
    if (hwnd_ != nullptr) ::GetClientRect(hwnd_, rect);
}

void CWnd::GetWindowRect(RECT* rect) const {
    if (rect == nullptr) return;
    *rect = RECT{};
    if (hwnd_ != nullptr) ::GetWindowRect(hwnd_, rect);
}

void CWnd::ScreenToClient(POINT* point) const {
    if (hwnd_ != nullptr && point != nullptr) ::ScreenToClient(hwnd_, point);
}

void CWnd::ScreenToClient(RECT* rect) const {
    // Both corners at once, so a mirrored window keeps left <= right.
    if (hwnd_ != nullptr && rect != nullptr)
        ::MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ClientToScreen(POINT* point) const {
    if (hwnd_ != nullptr && point != nullptr) ::ClientToScreen(hwnd_, point);
}

// Paints at once, bypassing the message queue, but only if part of the window is waiting to be
// repainted.
void CWnd::UpdateWindow() const {
    if (hwnd_ != nullptr) ::UpdateWindow(hwnd_);
}

bool CWnd::RedrawWindow(UINT flags) const {
    return hwnd_ != nullptr && ::RedrawWindow(hwnd_, nullptr, nullptr, flags) != FALSE;
}

// Turning redraw back on does not repaint what changed meanwhile; follow it with an invalidating
// call such as RedrawWindow.
void CWnd::SetRedraw(bool redraw) const {
    SendMessage(WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
}

// The window uses the font without owning it, so the font must stay alive as long as it is set
// here.
void CWnd::SetFont(HFONT font, bool redraw) const {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(redraw ? TRUE : FALSE, 0));
}

// Returns the icon set before, which this call does not destroy.
HICON CWnd::SetIcon(HICON icon, bool big) const {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

bool CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
    if (hwnd_ == nullptr || placement == nullptr) return false;
    // Windows requires the structure's size to be filled in before the call.
    placement->length = sizeof(WINDOWPLACEMENT);
    return ::GetWindowPlacement(hwnd_, placement) != FALSE;
}

bool CWnd::SetWindowPlacement(const WINDOWPLACEMENT& placement) const {
    if (hwnd_ == nullptr) return false;
    // Copied so the length can be set whatever the caller left there, with the argument untouched.
    WINDOWPLACEMENT copy = placement;
    copy.length = sizeof(WINDOWPLACEMENT);
    return ::SetWindowPlacement(hwnd_, &copy) != FALSE;
}

HWND CWnd::SetFocus() const {
    return hwnd_ != nullptr ? ::SetFocus(hwnd_) : nullptr;
}

HWND CWnd::GetDlgItem(int id) const {
    return hwnd_ != nullptr ? ::GetDlgItem(hwnd_, id) : nullptr;
}

void CWnd::CheckDlgButton(int id, UINT state) const {
    if (hwnd_ != nullptr) ::CheckDlgButton(hwnd_, id, state);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    return hwnd_ != nullptr ? ::IsDlgButtonChecked(hwnd_, id) : 0;
}

// The handle is cleared only after success, so it is still valid while the window handles its
// destroy messages, and is kept if Windows refuses, as it does from a thread that did not create
// the window.
bool CWnd::DestroyWindow() {
    if (hwnd_ == nullptr) return false;
    const bool destroyed = ::DestroyWindow(hwnd_) != FALSE;
    if (destroyed) hwnd_ = nullptr;
    return destroyed;
}
