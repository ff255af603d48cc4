// Small owners of window-system objects: a font, a menu, a paint context and the wait cursor.
// Each frees its object when it goes; none can be copied.
#pragma once

#include <windows.h>

#include "framework/wnd.h"

// A font this program made, deleted with the object. Whoever shows the font must not outlive it.
class CFont {
public:
    CFont() = default;
    ~CFont() { DeleteObject(); }
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // A font of `tenthsOfPoint` tenths of a point (100 is 10 points) with the face `faceName`
    // (code page 932), default character set. The size is measured on `dc`, or on the screen when
    // dc is null. A size of 0 or less gives the face's default size.
    bool CreatePointFont(int tenthsOfPoint, const char* faceName, HDC dc = nullptr);
    HFONT GetSafeHandle() const { return font_; }
    void DeleteObject();

private:
    HFONT font_ = nullptr;
};

// A menu loaded from this program's resources, destroyed with the object.
class CMenu {
public:
    CMenu() = default;
    ~CMenu() { DestroyMenu(); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    bool LoadMenu(int resourceId);
    // Pop-up `position` of the menu bar, owned by this menu; null when there is none.
    HMENU GetSubMenu(int position) const;
    void DestroyMenu();

    // Shows pop-up `position` at the screen point (x, y); the chosen command reaches `owner` as
    // WM_COMMAND. False when there is no such pop-up or it could not be shown.
    bool TrackPopupMenu(int position, UINT flags, int x, int y, const CWnd& owner) const;

private:
    HMENU menu_ = nullptr;
};

// The paint context of one WM_PAINT (BeginPaint ... EndPaint).
class CPaintDC {
public:
    explicit CPaintDC(const CWnd& window);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    HDC GetSafeHdc() const { return dc_; }

private:
    HWND hwnd_;
    PAINTSTRUCT paint_{};
    HDC dc_ = nullptr;
};

// Shows the wait cursor while the object lives and puts the previous cursor back after.
class CWaitCursor {
public:
    CWaitCursor()
        : previous_(::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)))) {
    }  // IDC_WAIT, as a W name
    ~CWaitCursor() { ::SetCursor(previous_); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    HCURSOR previous_;
};
