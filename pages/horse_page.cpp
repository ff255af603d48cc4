// The horse list pages' handlers: start state and filter boxes (their captions too), the refresh
// button, the list's cells, header clicks, type-ahead and copy, the popup menu's export, and the
// settings left at close.
#include "pages/horse_page.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "framework/app.h"
#include "framework/clipboard.h"
#include "framework/file_dialog.h"
#include "framework/readable_font.h"
#include "gamelink/game_link.h"
#include "pages/address_file_fit.h"
#include "pages/list_copy.h"
#include "pages/list_export.h"
#include "pages/page_filter.h"
#include "presentation/cell_format.h"
#include "presentation/row_ordering.h"
#include "resources/resource.h"

namespace {

// A failure's message (of the export or the copy) is formatted in a buffer of this many bytes.
constexpr std::size_t kFailureMessageSize = 128;

// The list column the type-ahead searches: the horse's name.
constexpr int kNameColumn = 0;

// Shows the message of a failed export or copy in the framework's message box.
void ShowFailure(ResultCode result) {
    char text[kFailureMessageSize] = {};
    FormatResultMessage(result, text, sizeof text);
    AfxMessageBox(text, MB_OK);
}

const PageKind& KindOfTab(int tabIndex) {
    const PageKind* kind = PageKindOfTab(tabIndex);
    return kind != nullptr ? *kind : *PageKindOfTab(0);
}

}  // namespace

CHorseListPage::CHorseListPage(int tabIndex)
    : CDialog(KindOfTab(tabIndex).templateId),
      kind_(KindOfTab(tabIndex)),
      columnTable_(std::make_unique<ColumnTable>(&columnView_)) {}

CHorseListPage::~CHorseListPage() = default;

bool CHorseListPage::Create(CWnd* parent, const PageStartState& start) {
    start_ = start;
    return CDialog::Create(parent);
}

std::int32_t CHorseListPage::CheckBoxState(int box) const {
    if (FindFilterBox(kind_.category, kFirstFilterBoxId + box - 1) == nullptr) return 0;
    return IsDlgButtonChecked(kFirstFilterBoxId + box - 1) == BST_CHECKED ? 1 : 0;
}

void CHorseListPage::DoDataExchange(CDataExchange& dx) {
    DDX_Control(dx, IDC_HORSE_LIST, listView_);
}

bool CHorseListPage::OnInitDialog() {
    CDialog::OnInitDialog();

    // The list alone takes the font; the button and boxes keep the template's. Where the face
    // asked for cannot show the texts, an installed fixed-pitch one of the same size does.
    listFont_.CreatePointFont(start_.fontSize, "ＭＳ ゴシック");
    listView_.SetFont(ReadableFont(listFont_.GetSafeHandle(), FontUse::FixedPitchList), true);
    listView_.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
    listView_.TakeReturnKey();  // Enter on a row opens its pedigree, not the refresh

    ResetSortHistory(page_.history);

    // The template leaves the boxes' captions to the list of boxes that the command line shares.
    // A stored state other than 0 or 1 is not a box state; the box stays clear.
    for (const FilterBox& box : PageFilterBoxes(kind_.category)) {
        ::SetWindowTextW(GetDlgItem(box.controlId), WideFromUtf8(FilterBoxCaption(box)).c_str());
        const bool checked = start_.checkBoxes[box.controlId - kFirstFilterBoxId] == 1;
        CheckDlgButton(box.controlId, checked ? BST_CHECKED : BST_UNCHECKED);
    }
    AfterCheckBoxesRestored();

    BuildPageColumns(*columnTable_, kind_.category, [&](ColumnTable& table, ColumnOrder& order) {
        ApplyStoredWidths(start_, table);
        std::copy(start_.order.begin(), start_.order.end(), order);
    });

    RECT client{};
    GetClientRect(&client);
    LayOutList(client.right - client.left, client.bottom - client.top);
    return true;
}

PageSettings CHorseListPage::SettingsAtClose() {
    PageSettings settings;
    for (int box = 1; box <= kFilterBoxCount; ++box)
        settings.checkBoxes[box - 1] = CheckBoxState(box);
    CaptureColumnWidths(columnTable_.get(), columnView_);
    settings.columns = columnTable_.get();

    // The columns past the shown ones keep their identity places.
    SetCatalogueOrder(settings.order);
    const int shown = listView_.GetColumnCount();
    if (shown > 0 && shown <= kCatalogueColumnCount) {
        int order[kCatalogueColumnCount] = {};
        const int written = listView_.GetColumnOrderArray(order, shown);
        for (int i = 0; i < written; ++i) settings.order[i] = order[i];
    }
    return settings;
}

bool CHorseListPage::OnCommand(int id, int notifyCode, HWND) {
    if (id == ID_EXPORT_TO_FILE && (notifyCode == 0 || notifyCode == 1)) {
        OnExportToFile();
        return true;
    }
    if ((id == ID_SHOW_PEDIGREE || id == ID_SHOW_MATING) && notifyCode == 0) {
        if (id == ID_SHOW_PEDIGREE) ShowPedigree(menuRow_);
        if (id == ID_SHOW_MATING) ShowMating(menuRow_);
        return true;
    }
    if (notifyCode != BN_CLICKED) return false;
    if (id == IDC_REFRESH) {
        OnRefresh();
        return true;
    }
    if (FindFilterBox(kind_.category, id) != nullptr) {
        OnFilterBoxClicked(id);
        return false;  // the box's own checking is the dialog manager's
    }
    return false;
}

void CHorseListPage::OnFilterBoxClicked(int) {}

bool CHorseListPage::OnNotify(NMHDR* header, LRESULT* result) {
    if (header->idFrom != IDC_HORSE_LIST) return false;
    const bool served = ServeListCellText(header, [this](ListCellText& cell) {
        // Items outside the rows (the list may ask past a shrunken count) stay empty.
        if (cell.item < 0 || cell.item >= page_.rowCount || page_.rows == nullptr) return;
        FormatCell(*columnTable_, page_.rows[cell.item], kind_.category, cell.subItem, cell.text,
                   cell.capacity);
    });
    if (served) {
        *result = 0;
        return true;
    }
    if (ListFindRequest find{}; ReadListFindRequest(header, find)) {
        *result = FindRowByName(find);
        return true;
    }
    if (header->code == LVN_KEYDOWN &&
        OnListKeyDown(reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey)) {
        *result = 0;
        return true;
    }
    if (const int column = ClickedListColumn(header); column >= 0) {
        SortByHeaderClick(page_.history, column, *columnTable_, kind_.category, page_.rows,
                          page_.rowCount);
        listView_.RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        *result = 0;
        return true;
    }
    return OnBreedingNotify(header, result);
}

int CHorseListPage::FindRowByName(const ListFindRequest& request) const {
    if (page_.rows == nullptr) return -1;
    RowListSource list(page_.rows, page_.rowCount, kind_.category, *columnTable_);
    std::string cell;
    return FindListItem(request, page_.rowCount, [&](int row) {
        list.CellText(row, kNameColumn, cell);
        return WideFromCp932(cell);
    });
}

bool CHorseListPage::OnListKeyDown(WORD key) {
    if (::GetKeyState(VK_CONTROL) >= 0) return false;  // the high bit is set while it is down
    if (key == 'A') {
        listView_.SelectAllItems();
        return true;
    }
    if (key == 'C') {
        CopySelectedRows();
        return true;
    }
    return false;
}

void CHorseListPage::CopySelectedRows() {
    if (page_.rows == nullptr) return;
    std::vector<int> order;
    const int shown = listView_.GetColumnCount();
    if (shown > 0) {
        order.assign(static_cast<std::size_t>(shown), 0);
        order.resize(static_cast<std::size_t>(listView_.GetColumnOrderArray(order.data(), shown)));
    }
    RowListSource list(page_.rows, page_.rowCount, kind_.category, *columnTable_);
    const std::string text = ListCopyText(list, order, listView_.GetSelectedItems());
    // With nothing selected the clipboard keeps what it held.
    if (text.empty()) return;
    const ClipboardResult placed = SetClipboardUnicodeText(hwnd_, WideFromCp932(text));
    if (placed == ClipboardResult::Placed) return;
    // A copy that did not happen is said, or the user would paste the old contents unawares.
    ShowFailure(placed == ClipboardResult::Busy ? ResultCode::ClipboardBusy
                                                : ResultCode::ClipboardFailed);
}

void CHorseListPage::OnSize(UINT type, int width, int height) {
    CDialog::OnSize(type, width, height);
    LayOutList(width, height);
}

void CHorseListPage::LayOutList(int clientWidth, int clientHeight) {
    if (!listView_.IsWindow()) return;
    RECT list{};
    listView_.GetWindowRect(&list);
    ScreenToClient(&list);
    const int height = clientHeight > list.top ? clientHeight - list.top : 0;
    listView_.MoveWindow(0, list.top, clientWidth > 0 ? clientWidth : 0, height, true);
}

void CHorseListPage::OnRButtonUp(UINT, POINT) {
    // Only clicks on the page itself (and the frame, which lets them through) arrive here; the
    // list and the boxes keep their right clicks.
    POINT at{};
    ::GetCursorPos(&at);
    CMenu menu;
    if (menu.LoadMenu(IDR_LIST_MENU))
        menu.TrackPopupMenu(0, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, *this);
}

void CHorseListPage::OnRefresh() {
    RefreshPage(kind_, *columnTable_, page_, *this);
}

void CHorseListPage::BeginRefresh() {
    EnableWindow(false);
    waitCursor_.emplace();
    listView_.SetRedraw(false);
    listView_.DeleteAllItems();
}

ResultCode CHorseListPage::OpenGame() {
    // A missing Zelkor.dat, or one that does not fit this game, is offered to the main window,
    // which may look for the addresses and save a new file that this refresh then reads with.
    const AddressFileTrouble trouble = AddressFileTroubleOnce();
    if (trouble != AddressFileTrouble::None) {
        const bool saved =
            ::SendMessageW(::GetAncestor(GetSafeHwnd(), GA_ROOT), kOfferAddressSearchMessage,
                           static_cast<WPARAM>(trouble), 0) != 0;
        if (!saved && trouble == AddressFileTrouble::Missing) return ResultCode::AddressFileMissing;
    }
    return ::OpenGame();
}

HorseFilter CHorseListPage::CurrentFilter() {
    FilterBoxStates states;
    for (const FilterBox& box : PageFilterBoxes(kind_.category))
        states.Set(box.controlId, IsDlgButtonChecked(box.controlId) == BST_CHECKED);
    return BuildHorseFilter(kind_.category, states);
}

void CHorseListPage::ShowMessage(const char* text) {
    AfxMessageBox(text, MB_OK);
}

void CHorseListPage::ShowRowCount(std::int32_t rowCount) {
    listView_.SetItemCountEx(rowCount, LVSICF_NOINVALIDATEALL);
    listView_.SetRedraw(true);
}

void CHorseListPage::SetCaption(const char* caption) {
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main->IsWindow()) {
        main->SetWindowText(caption);
        return;
    }
    CWnd(::GetParent(hwnd_)).SetWindowText(caption);
}

void CHorseListPage::EndRefresh() {
    waitCursor_.reset();
    EnableWindow(true);
}

void CHorseListPage::OnExportToFile() {
    const std::string suggested = ExportFileName(kind_);
    CFileDialog dialog(false, kCsvExtension, suggested.c_str(),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    dialog.AddFilter("CSVファイル(*.csv)", "*.csv");
    dialog.AddFilter("すべてのファイル(*.*)", "*.*");
    if (dialog.DoModal() != IDOK) return;
    // The wide path names exactly the file chosen, whatever characters it holds.
    const ResultCode result = ExportRowsToCsv(page_.rows, page_.rowCount, kind_.category,
                                              *columnTable_, dialog.GetPathNameW().c_str());
    if (result != ResultCode::Success) ShowFailure(result);
}

void CTabPage01::OnFilterBoxClicked(int controlId) {
    if (controlId == kBox7Id) OnChk7Clicked();
}

void CTabPage01::OnChk7Clicked() {
    FilterBoxStates states;
    states.Set(kBox7Id, IsDlgButtonChecked(kBox7Id) == BST_CHECKED);
    // Only the enabled state changes; the boxes keep their checks and the refresh reads them.
    for (const FilterBox& box : PageFilterBoxes(Kind().category)) {
        if (box.controlId == kBox7Id) continue;
        CWnd(GetDlgItem(box.controlId))
            .EnableWindow(IsFilterBoxEnabled(Kind().category, box.controlId, states));
    }
}
