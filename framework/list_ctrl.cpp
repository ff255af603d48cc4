// CListCtrl's calls on the list view: columns, their widths and order, the item count and the
// selection; the type-ahead search; and each cell request served in code page 932 and its text
// handed back in UTF-16.
#include "framework/list_ctrl.h"

#include <algorithm>
#include <iterator>

#include "base/text.h"

namespace {

// Longest cell text GetItemText asks for; a cell is never near it.
constexpr int kLongestCellText = 1 << 16;

}  // namespace

DWORD CListCtrl::SetExtendedStyle(DWORD styles) const {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, styles));
}

int CListCtrl::InsertColumn(int position, const char* header, int width, int alignment) const {
    if (hwnd_ == nullptr) return -1;
    std::wstring text = WideFromCp932(header != nullptr ? header : "");
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = alignment == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = width;
    column.pszText = text.data();
    column.iSubItem = position;
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(position),
                                        reinterpret_cast<LPARAM>(&column)));
}

namespace {

// Where a list that takes the Enter key keeps its own window procedure.
constexpr wchar_t kListProcedureProperty[] = L"ZelkorListProcedure";

LRESULT CALLBACK ReturnKeyListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto own = reinterpret_cast<WNDPROC>(::GetPropW(hwnd, kListProcedureProperty));
    if (own == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = ::CallWindowProcW(own, hwnd, message, wParam, lParam);
    if (message == WM_GETDLGCODE && lParam != 0) {
        const MSG* queued = reinterpret_cast<const MSG*>(lParam);
        if (queued->message == WM_KEYDOWN && queued->wParam == VK_RETURN)
            result |= DLGC_WANTALLKEYS;
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        ::RemovePropW(hwnd, kListProcedureProperty);
    }
    return result;
}

}  // namespace

bool CListCtrl::TakeReturnKey() const {
    if (!IsWindow() || ::GetPropW(hwnd_, kListProcedureProperty) != nullptr) return false;
    const auto own = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd_, GWLP_WNDPROC));
    if (own == nullptr ||
        ::SetPropW(hwnd_, kListProcedureProperty, reinterpret_cast<HANDLE>(own)) == FALSE) {
        return false;
    }
    ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ReturnKeyListProc));
    return true;
}

HWND CListCtrl::GetHeaderCtrl() const {
    return reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
}

int CListCtrl::GetColumnCount() const {
    HWND header = GetHeaderCtrl();
    return header != nullptr ? static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int CListCtrl::GetColumnWidth(int column) const {
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
}

bool CListCtrl::SetColumnWidth(int column, int width) const {
    return SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0)) != 0;
}

std::string CListCtrl::GetColumnText(int column) const {
    if (hwnd_ == nullptr) return std::string();
    wchar_t text[256] = {};
    LVCOLUMNW query{};
    query.mask = LVCF_TEXT;
    query.pszText = text;
    query.cchTextMax = static_cast<int>(std::size(text));
    if (SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                    reinterpret_cast<LPARAM>(&query)) == 0)
        return std::string();
    text[std::size(text) - 1] = L'\0';
    return Cp932FromWide(query.pszText != nullptr ? query.pszText : L"");
}

bool CListCtrl::SetColumnOrderArray(int count, const int* order) const {
    if (hwnd_ == nullptr || order == nullptr || count <= 0 || count != GetColumnCount())
        return false;
    // The list's own handling of duplicates or gaps differs between systems; refuse them so the
    // columns stay where they are instead.
    std::vector<bool> seen(static_cast<std::size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        if (order[i] < 0 || order[i] >= count || seen[static_cast<std::size_t>(order[i])])
            return false;
        seen[static_cast<std::size_t>(order[i])] = true;
    }
    std::vector<int> copy(order, order + count);
    return SendMessage(LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(count),
                       reinterpret_cast<LPARAM>(copy.data())) != 0;
}

int CListCtrl::GetColumnOrderArray(int* order, int count) const {
    const int columns = GetColumnCount();
    if (order == nullptr || count <= 0 || columns <= 0) return 0;
    std::vector<int> current(static_cast<std::size_t>(columns), 0);
    if (SendMessage(LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(columns),
                    reinterpret_cast<LPARAM>(current.data())) == 0)
        return 0;
    const int written = std::min(count, columns);
    std::copy(current.begin(), current.begin() + written, order);
    return written;
}

bool CListCtrl::SetItemCountEx(int count, DWORD flags) const {
    return SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(count), static_cast<LPARAM>(flags)) !=
           0;
}

int CListCtrl::GetItemCount() const {
    return static_cast<int>(SendMessage(LVM_GETITEMCOUNT));
}

bool CListCtrl::DeleteAllItems() const {
    return SendMessage(LVM_DELETEALLITEMS) != 0;
}

std::string CListCtrl::GetItemText(int item, int subItem) const {
    if (hwnd_ == nullptr) return std::string();
    // Ask again with a larger buffer while the answer fills the one given.
    for (int capacity = 256; capacity <= kLongestCellText; capacity *= 2) {
        std::vector<wchar_t> text(static_cast<std::size_t>(capacity), L'\0');
        LVITEMW query{};
        query.iSubItem = subItem;
        query.pszText = text.data();
        query.cchTextMax = capacity;
        const int length = static_cast<int>(SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                                                        reinterpret_cast<LPARAM>(&query)));
        text.back() = L'\0';
        if (length < capacity - 1 || capacity == kLongestCellText) {
            // The list may answer with its own text instead of filling the buffer.
            const wchar_t* answer = query.pszText != nullptr ? query.pszText : text.data();
            return Cp932FromWide(answer);
        }
    }
    return std::string();
}

bool CListCtrl::SelectAllItems() const {
    return SetItemSelected(-1, true);
}

bool CListCtrl::SetItemSelected(int item, bool selected) const {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    state.state = selected ? LVIS_SELECTED : 0;
    return SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item),
                       reinterpret_cast<LPARAM>(&state)) != 0;
}

std::vector<int> CListCtrl::GetSelectedItems() const {
    std::vector<int> items;
    if (hwnd_ == nullptr) return items;
    const int count = GetItemCount();
    int item = -1;
    // The list answers each next selected item after `item`; the count bounds a list that
    // would answer the same one again.
    while (static_cast<int>(items.size()) < count) {
        item = static_cast<int>(
            SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(item), MAKELPARAM(LVNI_SELECTED, 0)));
        if (item < 0 || (!items.empty() && item <= items.back())) break;
        items.push_back(item);
    }
    return items;
}

bool ReadListFindRequest(const NMHDR* header, ListFindRequest& request) {
    if (header == nullptr || header->code != LVN_ODFINDITEMW) return false;
    const auto* find = reinterpret_cast<const NMLVFINDITEMW*>(header);
    const LVFINDINFOW& info = find->lvfi;
    // The type-ahead of some lists sends LVFI_PARTIAL without LVFI_STRING; both search by text.
    if ((info.flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || info.psz == nullptr) return false;
    request.text = info.psz;
    request.start = find->iStart;
    request.partial = (info.flags & LVFI_PARTIAL) != 0;
    request.wrap = (info.flags & LVFI_WRAP) != 0;
    return true;
}

bool ListTextMatches(std::wstring_view itemText, const ListFindRequest& request) {
    const std::wstring_view wanted = request.text;
    if (itemText.size() < wanted.size()) return false;
    if (!request.partial && itemText.size() != wanted.size()) return false;
    if (wanted.empty()) return true;
    // Both sides upper-cased the same way, so case makes no difference.
    std::wstring left(itemText.substr(0, wanted.size()));
    std::wstring right(wanted);
    ::CharUpperBuffW(left.data(), static_cast<DWORD>(left.size()));
    ::CharUpperBuffW(right.data(), static_cast<DWORD>(right.size()));
    return left == right;
}

namespace list_ctrl_detail {

bool BeginCellRequest(NMHDR* header, ListCellText& request, std::vector<char>& scratch) {
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
    LVITEMW& item = info->item;
    if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax < 1)
        return false;
    item.pszText[0] = L'\0';
    // A code page 932 character takes one or two bytes for its one UTF-16 unit, so twice the
    // list's capacity holds everything that fits there once converted.
    const int capacity = std::min(item.cchTextMax, kLongestCellText) * 2 + 1;
    scratch.assign(static_cast<std::size_t>(capacity), '\0');
    request.item = item.iItem;
    request.subItem = item.iSubItem;
    request.text = scratch.data();
    request.capacity = capacity;
    return true;
}

void FinishCellRequest(NMHDR* header, const ListCellText& request) {
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
    request.text[request.capacity - 1] = '\0';  // whatever the owner wrote, it ends here
    CopyCp932ToWide(request.text, info->item.pszText, info->item.cchTextMax);
}

}  // namespace list_ctrl_detail

int ClickedListColumn(const NMHDR* header) {
    if (header == nullptr || header->code != LVN_COLUMNCLICK) return -1;
    return reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
}
