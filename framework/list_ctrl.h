// CListCtrl: a view of a list view ("SysListView32") in owner-data report mode. The list keeps
// no texts: it asks its owner for each cell (LVN_GETDISPINFOW), which ServeListCellText turns
// into a code page 932 request.
#pragma once

#include <windows.h>
// commctrl.h needs windows.h before it.
#include <commctrl.h>

#include <string>
#include <string_view>
#include <vector>

#include "framework/wnd.h"

class CListCtrl : public CWnd {
public:
    DWORD SetExtendedStyle(DWORD styles) const;

    // Inserts a column at list position `position`: header text (code page 932), width in pixels,
    // alignment 0 left or 1 right (the list's own format codes). Returns the new column's index,
    // or -1 when the list refused it.
    int InsertColumn(int position, const char* header, int width, int alignment) const;
    int GetColumnCount() const;  // the header's number of items
    int GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width) const;
    std::string GetColumnText(int column) const;

    // The display order of the columns. A count that is not the number of columns, or an order
    // that is not a permutation of 0..count-1, is refused and the order stays as it was.
    bool SetColumnOrderArray(int count, const int* order) const;
    // Fills order[0..count-1] with the display order; columns past count are left out, entries
    // past the number of columns are left alone. Returns how many were written.
    int GetColumnOrderArray(int* order, int count) const;

    // Sets the number of rows without the list invalidating all items by default.
    bool SetItemCountEx(int count, DWORD flags = LVSICF_NOINVALIDATEALL) const;
    int GetItemCount() const;
    bool DeleteAllItems() const;
    // The text of a cell, however long, as the list reports it (for owner data: as its owner
    // serves it).
    std::string GetItemText(int item, int subItem) const;

    // Selects every row (the list's item -1 stands for all of them).
    bool SelectAllItems() const;
    // Sets or clears the selection of one row.
    bool SetItemSelected(int item, bool selected) const;
    // The selected rows, in the list's row order.
    std::vector<int> GetSelectedItems() const;

    HWND GetHeaderCtrl() const;

    // Makes the list take the Enter key itself inside a dialog, so that it reports NM_RETURN to
    // its owner instead of the dialog pressing its default button. False when the list could not
    // be changed.
    bool TakeReturnKey() const;
};

// One request of a list for a cell's text, in code page 932: the owner writes a zero-terminated
// text of at most capacity - 1 bytes into `text`.
struct ListCellText {
    int item;
    int subItem;
    char* text;
    int capacity;
};

// Serves an LVN_GETDISPINFOW notification: when the list asks for text, `fill(request)` writes
// the cell and the text is converted into the list's buffer, cut to fit. Nothing else (images,
// states) is served. Returns false when `header` is not a display-info request.
template <class Fill>
bool ServeListCellText(NMHDR* header, Fill&& fill);

// The list-view column index of an LVN_COLUMNCLICK notification, or -1 for any other.
int ClickedListColumn(const NMHDR* header);

// One text search of an owner-data list (LVN_ODFINDITEMW), as its type-ahead sends it: the
// item whose text starts with `text` (or, unless `partial`, equals it), searched from item
// `start` to the end and, when `wrap`, on from the top.
struct ListFindRequest {
    std::wstring_view text;
    int start;
    bool partial;
    bool wrap;
};

// Reads an LVN_ODFINDITEMW text search into `request`; false for any other notification and for
// searches by item data or position.
bool ReadListFindRequest(const NMHDR* header, ListFindRequest& request);

// Whether `itemText` answers `request`: starts with (or equals) its text, without regard to case.
bool ListTextMatches(std::wstring_view itemText, const ListFindRequest& request);

// The first of `count` items whose text (`textOf(item)`, UTF-16) answers `request`, from the
// request's start (a start outside the items starts at the top) and, when it wraps, on from the
// top; -1 when none does.
template <class TextOf>
int FindListItem(const ListFindRequest& request, int count, TextOf&& textOf) {
    if (count <= 0) return -1;
    const int start = request.start >= 0 && request.start < count ? request.start : 0;
    const int searched = request.wrap ? count : count - start;
    for (int step = 0; step < searched; ++step) {
        const int item = (start + step) % count;
        if (ListTextMatches(textOf(item), request)) return item;
    }
    return -1;
}

// ---- implementation of the template ----

namespace list_ctrl_detail {
// Prepares `request` for the list's buffer; false when no text is asked for.
bool BeginCellRequest(NMHDR* header, ListCellText& request, std::vector<char>& scratch);
void FinishCellRequest(NMHDR* header, const ListCellText& request);
}  // namespace list_ctrl_detail

template <class Fill>
bool ServeListCellText(NMHDR* header, Fill&& fill) {
    if (header == nullptr || header->code != LVN_GETDISPINFOW) return false;
    ListCellText request{};
    std::vector<char> scratch;
    if (list_ctrl_detail::BeginCellRequest(header, request, scratch)) {
        fill(request);
        list_ctrl_detail::FinishCellRequest(header, request);
    }
    return true;
}
