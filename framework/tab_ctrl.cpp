// CTabCtrl's calls: one tab-control message each, tab texts converted from code page 932.
#include "framework/tab_ctrl.h"

#include <commctrl.h>

#include <string>

#include "base/text.h"

// Checks the handle itself because SendMessage answers 0 without a window, and 0 would read as a
// tab inserted at the front.
int CTabCtrl::InsertItem(int index, const char* text) const {
    std::wstring wide = WideFromCp932(text != nullptr ? text : "");
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = wide.data();
    return static_cast<int>(hwnd_ != nullptr
                                ? SendMessage(TCM_INSERTITEMW, static_cast<WPARAM>(index),
                                              reinterpret_cast<LPARAM>(&item))
                                : -1);
}

int CTabCtrl::GetItemCount() const {
    return static_cast<int>(SendMessage(TCM_GETITEMCOUNT));
}

// The -1 without a window is also the control's own answer when no tab is selected, so callers
// test one value for both.
int CTabCtrl::GetCurSel() const {
    return hwnd_ != nullptr ? static_cast<int>(SendMessage(TCM_GETCURSEL)) : -1;
}

// Returns the tab selected before, or -1. The control sends its parent no selection-change
// notification for this message, so the caller must update the page shown.
int CTabCtrl::SetCurSel(int index) const {
    return hwnd_ != nullptr
               ? static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(index)))
               : -1;
}

int CTabCtrl::GetCurFocus() const {
    return hwnd_ != nullptr ? static_cast<int>(SendMessage(TCM_GETCURFOCUS)) : -1;
}

void CTabCtrl::SetCurFocus(int index) const {
    SendMessage(TCM_SETCURFOCUS, static_cast<WPARAM>(index));
}

// Rewrites `rect` in place; without a window it stays as it was.
void CTabCtrl::AdjustRect(bool larger, RECT* rect) const {
    if (rect != nullptr)
        SendMessage(TCM_ADJUSTRECT, larger ? TRUE : FALSE, reinterpret_cast<LPARAM>(rect));
}
