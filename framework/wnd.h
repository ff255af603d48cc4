// CWnd: a thin, non-owning view of one window. Each call is one Windows call on the handle; a
// view without a handle does nothing and answers 0 or false. Texts are code page 932.
#pragma once

#include <windows.h>

class CWnd {
public:
    CWnd() = default;
    explicit CWnd(HWND hwnd) : hwnd_(hwnd) {}
    virtual ~CWnd() = default;
    CWnd(const CWnd&) = default;
    CWnd& operator=(const CWnd&) = default;

    HWND GetSafeHwnd() const { return hwnd_; }
    void Attach(HWND hwnd) { hwnd_ = hwnd; }
    HWND Detach();
    bool IsWindow() const { return hwnd_ != nullptr && ::IsWindow(hwnd_) != FALSE; }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    bool PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    void SetWindowText(const char* text) const;

    void MoveWindow(int x, int y, int width, int height, bool repaint = true) const;
    void MoveWindow(const RECT& rect, bool repaint = true) const;
    bool SetWindowPos(HWND insertAfter, int x, int y, int width, int height, UINT flags) const;
    bool ShowWindow(int command) const;
    bool EnableWindow(bool enable) const;
    bool IsWindowEnabled() const;
    bool IsWindowVisible() const;
    bool IsIconic() const;
    bool IsZoomed() const;
    DWORD GetStyle() const;

    void GetClientRect(RECT* rect) const;
    void GetWindowRect(RECT* rect) const;
    void ScreenToClient(POINT* point) const;
    void ScreenToClient(RECT* rect) const;
    void ClientToScreen(POINT* point) const;

    void UpdateWindow() const;
    bool RedrawWindow(UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW) const;
    // Switches the window's drawing off (false) or on (true) with WM_SETREDRAW.
    void SetRedraw(bool redraw) const;

    void SetFont(HFONT font, bool redraw = true) const;
    HICON SetIcon(HICON icon, bool big) const;
    bool GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    bool SetWindowPlacement(const WINDOWPLACEMENT& placement) const;
    HWND SetFocus() const;

    // Appends the command `id` named `text` to the window's system menu (the one Alt+Space
    // opens), after a separator when it is the first after the system's own commands; the
    // window receives it as WM_SYSCOMMAND with `id`. The system keeps
    // the low four bits of a system command and the ids from 0xF000 for itself, so `id` must
    // lie below 0xF000 with its low four bits zero. False when the menu cannot be changed.
    bool AppendSystemMenuCommand(UINT id, const char* text) const;

    HWND GetDlgItem(int id) const;
    void CheckDlgButton(int id, UINT state) const;
    UINT IsDlgButtonChecked(int id) const;

    bool DestroyWindow();

protected:
    HWND hwnd_ = nullptr;
};
