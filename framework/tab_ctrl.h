// CTabCtrl: a view of a tab control ("SysTabControl32"). Tab texts are code page 932.
#pragma once

#include <windows.h>

#include "framework/wnd.h"

class CTabCtrl : public CWnd {
public:
    // Inserts a text-only tab at `index`; returns its index, or -1.
    int InsertItem(int index, const char* text) const;
    int GetItemCount() const;
    int GetCurSel() const;
    int SetCurSel(int index) const;
    int GetCurFocus() const;
    void SetCurFocus(int index) const;
    // larger = false: the display area below the tabs for a window rectangle `rect`;
    // larger = true: the window rectangle for a display area.
    void AdjustRect(bool larger, RECT* rect) const;
};
