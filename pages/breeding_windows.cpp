// The pedigree window and the mating list: their lists served from the breeding lists, sorted by
// header clicks, exported and copied, laid out on resizing, and their settings kept at close.
#include "pages/breeding_windows.h"

#include <commctrl.h>

#include <numeric>
#include <utility>
#include <vector>

#include "base/text.h"
#include "framework/app.h"
#include "framework/clipboard.h"
#include "framework/file_dialog.h"
#include "framework/gdi.h"
#include "pages/list_copy.h"
#include "presentation/pedigree_text.h"
#include "resources/resource.h"

namespace {

constexpr std::size_t kFailureMessageSize = 128;

// The pedigree table's columns: a name, its line, its factors, for each generation.
constexpr int kGridWidths[3] = {150, 130, 40};
constexpr int kCrossWidths[3] = {200, 100, 70};
// The share of the window's height that the table takes above the crosses.
constexpr int kGridShareOfHeight = 70;

// The widths repeat after `widthCount` columns, so three of them serve every generation of the
// pedigree table: column 7 takes widths[1], the width of a line.
void InsertColumns(CListCtrl& view, CsvListSource& list, const int* widths, int widthCount) {
    std::string header;
    for (int column = 0; column < list.ColumnCount(); ++column) {
        list.HeaderText(column, header);
        view.InsertColumn(column, header.c_str(), widths[column % widthCount], 0);
    }
}

// Serves one list's cells from its source.
bool ServeCells(NMHDR* header, CsvListSource& list) {
    // The result tells the caller whether the notification was a request for a cell's text; when
    // it is false, OnNotify goes on to its other cases.
    return ServeListCellText(header, [&list](ListCellText& cell) {
        // A row outside the list leaves the cell's buffer as it came.
        if (cell.item < 0 || cell.item >= list.RowCount()) return;
        std::string text;
        list.CellText(cell.item, cell.subItem, text);
        // One place of the buffer is kept for the closing zero, and a longer text is cut: a
        // capacity of 100 takes at most 99 bytes.
        const std::size_t length =
            std::min(text.size(), static_cast<std::size_t>(cell.capacity - 1));
        std::memcpy(cell.text, text.data(), length);
        cell.text[length] = 0;
    });
}

bool IsControlDown() {
    return ::GetKeyState(VK_CONTROL) < 0;  // the high bit is set while it is down
}

void PlaceOnClipboard(HWND owner, const std::string& text) {
    // With nothing to copy, the clipboard keeps what it holds.
    if (text.empty()) return;
    // The lists' texts are in code page 932, so they are widened before they go out as Unicode.
    const ClipboardResult placed = SetClipboardUnicodeText(owner, WideFromCp932(text));
    if (placed == ClipboardResult::Placed) return;
    ShowBreedingFailure(placed == ClipboardResult::Busy ? ResultCode::ClipboardBusy
                                                        : ResultCode::ClipboardFailed);
}

// Asks for a file and writes `list` to it as the pages export.
void ExportWithDialog(CWnd* owner, CsvListSource& list, const char* suggested) {
    CFileDialog dialog(false, kCsvExtension, suggested, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       owner);
    dialog.AddFilter("CSVファイル(*.csv)", "*.csv");
    dialog.AddFilter("すべてのファイル(*.*)", "*.*");
    // Leaving the dialog without a file ends the export silently; after that only a failure is
    // reported.
    if (dialog.DoModal() != IDOK) return;
    const ResultCode result = ExportListToCsv(list, dialog.GetPathNameW().c_str());
    if (result != ResultCode::Success) ShowBreedingFailure(result);
}

void ShowExportMenu(const CWnd& owner) {
    // The menu opens at the mouse pointer. Its choice reaches `owner` as a command, which is where
    // OnCommand of either window starts the export.
    POINT at{};
    ::GetCursorPos(&at);
    CMenu menu;
    if (menu.LoadMenu(IDR_LIST_MENU))
        menu.TrackPopupMenu(0, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, owner);
}

}  // namespace

// Shared by copying and exporting in both windows: the result code is turned into its message and
// shown in a box with only an OK button.
void ShowBreedingFailure(ResultCode result) {
    char text[kFailureMessageSize] = {};
    FormatResultMessage(result, text, sizeof text);
    AfxMessageBox(text, MB_OK);
}

// ---- the pedigree window --------------------------------------------------------------------

CPedigreeDlg::CPedigreeDlg(CWnd* parent, const PedigreeTable& table,
                           const FiveGenerations& generations, std::string title,
                           BreedingWindowSettings* settings)
    : CDialog(IDD_PEDIGREE_DIALOG, parent),
      table_(table),
      generations_(generations),
      crosses_(FindCrosses(generations)),
      title_(std::move(title)),
      settings_(settings),
      grid_(table, generations),
      crossList_(table, crosses_) {}

void CPedigreeDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Control(dx, IDC_PEDIGREE_GRID, gridView_);
    DDX_Control(dx, IDC_PEDIGREE_CROSSES, crossView_);
}

bool CPedigreeDlg::OnInitDialog() {
    // Comes before any use of the list views, which DoDataExchange ties to the dialog's controls.
    CDialog::OnInitDialog();
    SetWindowText(("血統表 - " + title_).c_str());
    for (CListCtrl* view : {&gridView_, &crossView_})
        view->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    InsertColumns(gridView_, grid_, kGridWidths, 3);
    InsertColumns(crossView_, crossList_, kCrossWidths, 3);
    // Only the number of rows is handed over. The views hold no texts; they ask for them through
    // OnNotify, where ServeCells answers from the sources.
    gridView_.SetItemCountEx(grid_.RowCount());
    crossView_.SetItemCountEx(crossList_.RowCount());
    // A right edge of 0 marks a rectangle that was never stored, and the dialog then keeps the
    // place it opened with.
    if (settings_ != nullptr && settings_->right != 0) {
        WINDOWPLACEMENT placement{};
        // Windows requires the structure's size to be set before the call.
        placement.length = sizeof placement;
        placement.showCmd = settings_->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        // The restored rectangle is set even when the window opens maximised, so that restoring it
        // later brings back the earlier size.
        placement.rcNormalPosition = {settings_->left, settings_->top, settings_->right,
                                      settings_->bottom};
        SetWindowPlacement(placement);
    }
    // Laid out here as well, because without a stored rectangle nothing above gives the two lists
    // their sizes.
    RECT client{};
    GetClientRect(&client);
    LayOut(client.right - client.left, client.bottom - client.top);
    return true;
}

void CPedigreeDlg::LayOut(int width, int height) {
    // A size message can arrive before the controls are attached; there is nothing to move then,
    // and OnInitDialog lays them out later.
    if (!gridView_.IsWindow() || !crossView_.IsWindow()) return;
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The crosses take what is left instead of a rounded 30 percent, so no pixel row stays
    // uncovered: a height of 101 gives 70 and 31.
    const int gridHeight = height * kGridShareOfHeight / 100;
    gridView_.MoveWindow(0, 0, width, gridHeight, true);
    crossView_.MoveWindow(0, gridHeight, width, height - gridHeight, true);
}

void CPedigreeDlg::OnSize(UINT type, int width, int height) {
    CDialog::OnSize(type, width, height);
    LayOut(width, height);
}

// Copies both lists whole, whatever is selected: first the pedigree table as it is shown, then the
// crosses.
std::string CPedigreeDlg::CopyText() {
    std::vector<int> rows(static_cast<std::size_t>(grid_.RowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    std::string text = ListCopyText(grid_, {}, rows);
    // The same vector is used again for the crosses. It must be numbered afresh after the resize,
    // since any added elements would be 0.
    rows.resize(static_cast<std::size_t>(crossList_.RowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    // Without crosses, the header line alone says there are none.
    text += "\r\n";
    if (rows.empty()) {
        std::string header;
        for (int column = 0; column < crossList_.ColumnCount(); ++column) {
            crossList_.HeaderText(column, header);
            // The tab goes before every header but the first, so the line does not end in one.
            text += (column > 0 ? "\t" : "") + header;
        }
        text += "\r\n";
    } else {
        text += ListCopyText(crossList_, {}, rows);
    }
    return text;
}

// Cell requests are answered first and by list, as each has its own source. Ctrl+C and the right
// click do not look at the sender, so they work the same from either list. False leaves a
// notification to its default handling.
bool CPedigreeDlg::OnNotify(NMHDR* header, LRESULT* result) {
    if (header->idFrom == IDC_PEDIGREE_GRID && ServeCells(header, grid_)) {
        *result = 0;
        return true;
    }
    if (header->idFrom == IDC_PEDIGREE_CROSSES && ServeCells(header, crossList_)) {
        *result = 0;
        return true;
    }
    if (header->code == LVN_KEYDOWN && IsControlDown() &&
        reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey == 'C') {
        PlaceOnClipboard(hwnd_, CopyText());
        *result = 0;
        return true;
    }
    if (header->code == NM_RCLICK) {
        ShowExportMenu(*this);
        *result = 0;
        return true;
    }
    return false;
}

bool CPedigreeDlg::OnCommand(int id, int notifyCode, HWND) {
    // A command's notify code is 0 from a menu and 1 from an accelerator key; other values come
    // from controls and are not taken as a request to export.
    if (id == ID_EXPORT_TO_FILE && (notifyCode == 0 || notifyCode == 1)) {
        ExportToFile();
        return true;
    }
    return false;
}

void CPedigreeDlg::ExportToFile() {
    // The file gets the 62 ancestors one on each line, not the table laid out on the screen, which
    // only the clipboard copy follows.
    PedigreeListSource list(table_, generations_);
    ExportWithDialog(this, list, "血統表.csv");
}

// For clicks on the dialog's own surface; those on a list come as NM_RCLICK in OnNotify.
void CPedigreeDlg::OnRButtonUp(UINT, POINT) {
    ShowExportMenu(*this);
}

void CPedigreeDlg::OnDestroy() {
    CDialog::OnDestroy();
    if (settings_ == nullptr) return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // If the placement cannot be read, the settings keep their earlier values.
    if (!GetWindowPlacement(&placement)) return;
    // rcNormalPosition is the restored rectangle even while the window is maximised, so the
    // maximised state is kept separately below.
    settings_->left = placement.rcNormalPosition.left;
    settings_->right = placement.rcNormalPosition.right;
    settings_->top = placement.rcNormalPosition.top;
    settings_->bottom = placement.rcNormalPosition.bottom;
    settings_->maximized = IsZoomed();
}

// ---- the mating list --------------------------------------------------------------------------

CMatingDlg::CMatingDlg(CWnd* parent, MatingList& list, const PedigreeTable& table,
                       std::string title, BreedingWindowSettings* settings)
    : CDialog(IDD_MATING_DIALOG, parent),
      list_(list),
      table_(table),
      title_(std::move(title)),
      settings_(settings) {}

void CMatingDlg::DoDataExchange(CDataExchange& dx) {
    DDX_Control(dx, IDC_MATING_LIST, listView_);
}

// Both reading the widths at the start and writing them at close go through here, so the two kinds
// of list never mix their widths. Null means that nothing is kept between runs.
std::int32_t* CMatingDlg::StoredWidths() {
    if (settings_ == nullptr) return nullptr;
    return list_.partnerCategory == StallionCategory ? settings_->stallionListWidths
                                                     : settings_->broodmareListWidths;
}

bool CMatingDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(("配合検討 - " + title_).c_str());
    listView_.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
    // Enter on a row opens the foal's pedigree through NM_RETURN in OnNotify; a dialog would
    // otherwise give the key to its default button.
    listView_.TakeReturnKey();
    const std::int32_t* stored = StoredWidths();
    for (int column = 0; column < kMatingColumnCount; ++column) {
        const int width = stored != nullptr && stored[column] > 0
                              ? stored[column]
                              : DefaultMatingColumnWidth(column);
        // The counts and the share read best right-aligned, as the pages' numbers.
        listView_.InsertColumn(column, MatingHeader(list_, column).c_str(), width,
                               column >= 5 ? 1 : 0);
    }
    // As in the pedigree window, the view is given only the number of rows and asks for the texts
    // when it draws.
    listView_.SetItemCountEx(static_cast<int>(list_.rows.size()));
    RECT client{};
    GetClientRect(&client);
    listView_.MoveWindow(0, 0, client.right - client.left, client.bottom - client.top, true);
    return true;
}

void CMatingDlg::OnSize(UINT type, int width, int height) {
    CDialog::OnSize(type, width, height);
    if (listView_.IsWindow()) listView_.MoveWindow(0, 0, std::max(width, 0), std::max(height, 0));
}

bool CMatingDlg::OnNotify(NMHDR* header, LRESULT* result) {
    if (header->idFrom != IDC_MATING_LIST) return false;
    // Made anew for each notification; it holds just a reference to the list, so it always serves
    // the rows in their present order.
    MatingListSource source(list_);
    if (ServeCells(header, source)) {
        *result = 0;
        return true;
    }
    if (const int column = ClickedListColumn(header); column >= 0) {
        SortMatingList(list_, column);
        // The sort moves the rows in `list_` only. The view keeps no texts of its own, so drawing
        // it again is enough to show the new order.
        listView_.RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        *result = 0;
        return true;
    }
    if (header->code == NM_DBLCLK) {
        // A double click beside the rows carries the index -1, which ShowFoal turns away.
        ShowFoal(reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem);
        *result = 0;
        return true;
    }
    if (header->code == NM_RETURN) {
        const std::vector<int> selected = listView_.GetSelectedItems();
        // With several rows selected, Enter opens the first of them only.
        if (!selected.empty()) ShowFoal(selected.front());
        *result = 0;
        return true;
    }
    if (header->code == NM_RCLICK) {
        ShowExportMenu(*this);
        *result = 0;
        return true;
    }
    if (header->code == LVN_KEYDOWN && IsControlDown()) {
        const WORD key = reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey;
        if (key == 'A') listView_.SelectAllItems();
        if (key == 'C') CopySelectedRows();
        *result = 0;
        // Only the two keys used here count as handled; other keys pressed with Ctrl go on to the
        // default handling.
        return key == 'A' || key == 'C';
    }
    return false;
}

void CMatingDlg::ShowFoal(int row) {
    if (row < 0 || row >= static_cast<int>(list_.rows.size())) return;
    const MatingRow& mating = list_.rows[static_cast<std::size_t>(row)];
    // The row keeps only texts and counts, so the foal's generations are worked out again from its
    // parents' indices. The dialog holds a reference to them, so `foal` must live until DoModal
    // returns.
    const FiveGenerations foal = FoalOf(table_, mating.sire, mating.dam);
    std::string partner;
    MatingCellText(list_, mating, 0, partner);
    // The sire is named first: the partner when the list holds stallions, otherwise the horse the
    // list was made for.
    const std::string title = list_.partnerCategory == StallionCategory ? partner + " × " + title_
                                                                        : title_ + " × " + partner;
    // Given the same settings, so a foal's window opens at the stored rectangle and stores its own
    // when it closes.
    CPedigreeDlg dialog(this, table_, foal, title, settings_);
    dialog.DoModal();
}

void CMatingDlg::CopySelectedRows() {
    MatingListSource source(list_);
    // Sized for every column, then cut to the number the view reports. The headers can be dragged,
    // so the copy follows the column order on the screen, not that of the list.
    std::vector<int> order(static_cast<std::size_t>(kMatingColumnCount));
    order.resize(
        static_cast<std::size_t>(listView_.GetColumnOrderArray(order.data(), kMatingColumnCount)));
    PlaceOnClipboard(hwnd_, ListCopyText(source, order, listView_.GetSelectedItems()));
}

bool CMatingDlg::OnCommand(int id, int notifyCode, HWND) {
    if (id == ID_EXPORT_TO_FILE && (notifyCode == 0 || notifyCode == 1)) {
        ExportToFile();
        return true;
    }
    return false;
}

void CMatingDlg::ExportToFile() {
    // SortMatingList reorders the list itself, so the file gets its rows in the order last
    // clicked; the selection plays no part.
    MatingListSource source(list_);
    ExportWithDialog(this, source, "配合検討.csv");
}

void CMatingDlg::OnRButtonUp(UINT, POINT) {
    ShowExportMenu(*this);
}

void CMatingDlg::OnDestroy() {
    CDialog::OnDestroy();
    std::int32_t* stored = StoredWidths();
    // The widths can still be read here, because a window's children outlive its own destroy
    // message; the test covers a list that was never attached.
    if (stored == nullptr || !listView_.IsWindow()) return;
    for (int column = 0; column < kMatingColumnCount; ++column)
        stored[column] = listView_.GetColumnWidth(column);
}
