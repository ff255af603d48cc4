// Measures a press of "更新" on the broodmare page until the list shows the full page (the whole
// refresh handler and the list's paint), against the broodmare reader alone (open the game,
// read, close) in the same run on the same simulated game. The press is broken down into the
// same steps timed one by one in the same rounds: open, read, close, sort (the sums and the sort
// history restored on the fresh rows), item count (the list emptied and told its new rows) and
// paint (the list drawing what it now shows). The paint is set against a floor: a plain
// owner-data list of the same columns, rows, font and size that copies precomputed UTF-16 texts.
// Prints the table and PASS/FAIL lines for the window's targets.
// With "--hold SECONDS" the window stays open afterwards, for a screenshot.
#include <windows.h>
// commctrl.h needs windows.h before it.
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/zelkor_dlg.h"
#include "base/text.h"
#include "bench/bench_clock.h"
#include "demo/simulated_game.h"
#include "framework/app.h"
#include "gamelink/game_link.h"
#include "pages/page_refresh.h"
#include "presentation/cell_format.h"
#include "presentation/cell_texts.h"
#include "presentation/row_ordering.h"
#include "resources/resource.h"

namespace {

constexpr int kRounds = 7;
constexpr int kBroodmareTab = 3;
// The press may take this many times the reader alone.
constexpr double kPressPerReader = 1.5;
// The page's list may take this many times the floor list to paint the same rows.
constexpr double kPaintPerFloor = 1.2;
// The floor list's control id inside its holder.
constexpr int kFloorListId = 1;
// The filter of the broodmare page with none of its boxes checked, as the bench leaves them.
constexpr HorseFilter kBroodmareFilter{kNoAgeBoxes, kNoRegionTest, kNoOwnerTest, kGrowthOff,
                                       kKanaOff};
constexpr wchar_t kFloorClass[] = L"ZelkorBenchFloor";
// The list view asks for a cell's text with a buffer of this many UTF-16 units.
constexpr int kListTextSize = 260;
// Cells are served directly for the first this many rows, to time one cell.
constexpr int kServedRows = 100;
// Header texts are copied through a buffer of this many UTF-16 units.
constexpr int kHeaderTextSize = 256;

// A settings file of the benchmark's own, fresh for each run, so no user file is touched.
std::string FreshBenchSettingsPath() {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"zelkor_window_bench.ini";
    DeleteFileW(path.c_str());
    return Utf8FromWide(path);
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (PreTranslateDialogMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The floor's texts, row by row, column by column; read by the holder's window procedure.
struct FloorTexts {
    std::vector<std::wstring> cells;
    int columns = 0;
};
FloorTexts floorTexts;
// How many cells the floor list has asked for.
long long floorRequests = 0;

// The holder of the floor list: serves each cell by copying its precomputed text, nothing else.
LRESULT CALLBACK FloorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == LVN_GETDISPINFOW) {
            ++floorRequests;
            LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
            if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
                const std::size_t cell = static_cast<std::size_t>(item.iItem) *
                                             static_cast<std::size_t>(floorTexts.columns) +
                                         static_cast<std::size_t>(item.iSubItem);
                const std::wstring& text =
                    cell < floorTexts.cells.size() ? floorTexts.cells[cell] : std::wstring();
                const std::size_t length =
                    std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
                std::memcpy(item.pszText, text.data(), length * sizeof(wchar_t));
                item.pszText[length] = L'\0';
            }
            return 0;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Builds a list like the page's over it: same styles, font, columns, widths, order and window
// size, in a holder child of the page, hidden until it is measured. Returns the floor list.
HWND CreateFloorList(CHorseListPage& page, HWND& holder) {
    WNDCLASSW type{};
    type.lpfnWndProc = FloorProc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = kFloorClass;
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&type);

    const HWND list = page.ListView().GetSafeHwnd();
    RECT bounds{};
    GetWindowRect(list, &bounds);
    MapWindowPoints(nullptr, page.GetSafeHwnd(), reinterpret_cast<POINT*>(&bounds), 2);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    holder = CreateWindowExW(0, kFloorClass, L"", WS_CHILD | WS_CLIPCHILDREN, bounds.left,
                             bounds.top, width, height, page.GetSafeHwnd(), nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(list, GWL_STYLE));
    const HWND floor =
        CreateWindowExW(static_cast<DWORD>(GetWindowLongPtrW(list, GWL_EXSTYLE)), WC_LISTVIEWW, L"",
                        (style & ~WS_DISABLED) | WS_CHILD | WS_VISIBLE, 0, 0, width, height, holder,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFloorListId)),
                        GetModuleHandleW(nullptr), nullptr);
    SendMessageW(floor, WM_SETFONT, SendMessageW(list, WM_GETFONT, 0, 0), TRUE);
    const LPARAM extended = SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    SendMessageW(floor, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, extended);

    const int columns = page.ListView().GetColumnCount();
    for (int c = 0; c < columns; ++c) {
        wchar_t text[kHeaderTextSize] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = text;
        column.cchTextMax = kHeaderTextSize;
        SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(c),
                     reinterpret_cast<LPARAM>(&column));
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = c;
        SendMessageW(floor, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c),
                     reinterpret_cast<LPARAM>(&column));
    }
    std::vector<int> order(static_cast<std::size_t>(columns));
    if (columns > 0) {
        page.ListView().GetColumnOrderArray(order.data(), columns);
        SendMessageW(floor, LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(columns),
                     reinterpret_cast<LPARAM>(order.data()));
    }
    return floor;
}

// The texts the page's list shows for its rows, formatted once and kept in UTF-16.
void PrecomputeFloorTexts(CHorseListPage& page) {
    floorTexts.columns = page.ListView().GetColumnCount();
    floorTexts.cells.clear();
    char text[kCellTextSize] = {};
    for (std::int32_t row = 0; row < page.RowCount(); ++row) {
        for (int column = 0; column < floorTexts.columns; ++column) {
            FormatCell(page.Columns(), page.Rows()[row], page.Kind().category, column, text,
                       static_cast<std::int32_t>(sizeof text));
            floorTexts.cells.push_back(WideFromCp932(text));
        }
    }
}

// What the refresh does to a list around the reading: it stops drawing and is emptied, learns
// its rows and draws again (timed as `itemCount`); then it paints (timed as `paint`).
void TimeListSteps(HWND list, std::int32_t rows, std::vector<double>& itemCount,
                   std::vector<double>& paint) {
    UpdateWindow(list);  // nothing left over from before
    const double start = BenchSeconds();
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), LVSICF_NOINVALIDATEALL);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    const double counted = BenchSeconds();
    UpdateWindow(list);
    const double painted = BenchSeconds();
    itemCount.push_back(counted - start);
    paint.push_back(painted - counted);
}

struct Steps {
    std::vector<double> press, reader, open, read, close, sort, itemCount, paint;
    std::vector<double> floorItemCount, floorPaint;
};

// The mean time of `owner` serving one cell's text to a list, asked directly as the list asks
// while it paints, over the cells of the first `rows` rows.
double TimeCellServing(HWND owner, HWND list, int id, int rows, int columns) {
    wchar_t text[kListTextSize] = {};
    NMLVDISPINFOW info{};
    const double start = BenchSeconds();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            info.hdr = {list, static_cast<UINT_PTR>(id), LVN_GETDISPINFOW};
            info.item.mask = LVIF_TEXT;
            info.item.iItem = row;
            info.item.iSubItem = column;
            info.item.pszText = text;
            info.item.cchTextMax = kListTextSize;
            SendMessageW(owner, WM_NOTIFY, static_cast<WPARAM>(id),
                         reinterpret_cast<LPARAM>(&info));
        }
    }
    const int cells = rows * columns;
    return cells > 0 ? (BenchSeconds() - start) / cells : 0;
}

void PrintStep(const char* name, double seconds, double press) {
    std::printf("  %-34s %8.2f ms  %5.1f%%\n", name, seconds * 1000,
                press > 0 ? seconds / press * 100 : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    double holdSeconds = 0;
    if (argc == 3 && std::strcmp(argv[1], "--hold") == 0) holdSeconds = std::atof(argv[2]);

    SimulatedGame game;
    if (!game.Running()) {
        std::fprintf(stderr, "the simulated game did not start\n");
        return 1;
    }
    CWinApp app;
    InitCommonControlClasses();
    CZelkorDlg window(FreshBenchSettingsPath());
    app.SetMainWnd(&window);
    if (!window.Create(nullptr)) {
        std::fprintf(stderr, "the main window could not be created\n");
        return 1;
    }
    window.MoveWindow(20, 20, 1500, 900, true);
    Pump();
    window.TabControl().SetCurSel(kBroodmareTab);
    window.ShowPage(kBroodmareTab);
    Pump();

    CHorseListPage& page = window.Page(kBroodmareTab);
    HWND refresh = page.GetDlgItem(IDC_REFRESH);
    const HWND list = page.ListView().GetSafeHwnd();
    // One press first, so that the floor can copy the page's texts; not counted.
    SendMessageW(refresh, BM_CLICK, 0, 0);
    Pump();
    PrecomputeFloorTexts(page);
    HWND holder = nullptr;
    const HWND floor = CreateFloorList(page, holder);
    SortHistory history;  // the page's: nothing clicked
    ResetSortHistory(history);

    Steps steps;
    std::vector<double> pageCell, floorCell;
    long long requestsPerPaint = 0;
    std::int32_t shownRows = 0;
    std::int32_t readRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        const double start = BenchSeconds();
        SendMessageW(refresh, BM_CLICK, 0, 0);  // the whole refresh runs inside the click
        page.ListView().UpdateWindow();         // and the list paints what it now shows
        steps.press.push_back(BenchSeconds() - start);
        shownRows = page.ListView().GetItemCount();
        Pump();

        const double readerStart = BenchSeconds();
        std::int32_t count = 0;
        HorseRow* rows = nullptr;
        if (OpenGame() == ResultCode::Success) {
            ReadBroodmares(&count, &rows, kBroodmareFilter);
            CloseGame();
        }
        steps.reader.push_back(BenchSeconds() - readerStart);
        readRows = count;
        FreeHorseRows(rows);
        rows = nullptr;

        // The same steps one at a time.
        const double t0 = BenchSeconds();
        const bool opened = OpenGame() == ResultCode::Success;
        const double t1 = BenchSeconds();
        count = 0;
        if (opened) ReadBroodmares(&count, &rows, kBroodmareFilter);
        const double t2 = BenchSeconds();
        CloseGame();
        const double t3 = BenchSeconds();
        for (std::int32_t i = 0; i < count; ++i) rows[i].subParamTotal = SubParamTotal(rows[i]);
        RestoreSortOrder(history, page.Columns(), page.Kind().category, rows, count);
        const double t4 = BenchSeconds();
        FreeHorseRows(rows);
        steps.open.push_back(t1 - t0);
        steps.read.push_back(t2 - t1);
        steps.close.push_back(t3 - t2);
        steps.sort.push_back(t4 - t3);
        TimeListSteps(list, shownRows, steps.itemCount, steps.paint);
        Pump();

        // The floor, shown over the page's list while it is measured.
        SetWindowPos(holder, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        Pump();
        const long long requestsBefore = floorRequests;
        TimeListSteps(floor, shownRows, steps.floorItemCount, steps.floorPaint);
        requestsPerPaint = floorRequests - requestsBefore;
        pageCell.push_back(TimeCellServing(page.GetSafeHwnd(), list, IDC_HORSE_LIST, kServedRows,
                                           floorTexts.columns));
        floorCell.push_back(
            TimeCellServing(holder, floor, kFloorListId, kServedRows, floorTexts.columns));
        ShowWindow(holder, SW_HIDE);
        Pump();
    }

    const double press = Median(steps.press);
    const double reader = Median(steps.reader);
    const double paint = Median(steps.paint);
    const double floorPaint = Median(steps.floorPaint);
    double parts = 0;
    for (const std::vector<double>* step :
         {&steps.open, &steps.read, &steps.close, &steps.sort, &steps.itemCount, &steps.paint})
        parts += Median(*step);
    std::printf("broodmare page, median of %d rounds, %d rows, %d columns\n", kRounds, shownRows,
                floorTexts.columns);
    std::printf("  refresh press to list shown: %8.2f ms  (%d rows listed)\n", press * 1000,
                shownRows);
    std::printf("  reader alone (open, read, close): %8.2f ms  (%d rows read)\n", reader * 1000,
                readRows);
    std::printf("  ratio press / reader: %.2f\n", reader > 0 ? press / reader : 0.0);
    std::printf("the press, step by step (each timed apart)     share of the press\n");
    PrintStep("open (OpenGame)", Median(steps.open), press);
    PrintStep("read (the reader)", Median(steps.read), press);
    PrintStep("close (CloseGame)", Median(steps.close), press);
    PrintStep("sort (sums, history, positions)", Median(steps.sort), press);
    PrintStep("item count (empty, SetItemCountEx)", Median(steps.itemCount), press);
    PrintStep("paint (UpdateWindow of the list)", paint, press);
    PrintStep("the rest (press less the steps)", press - parts, press);
    std::printf("the floor: the same list from precomputed UTF-16 texts\n");
    PrintStep("item count", Median(steps.floorItemCount), press);
    PrintStep("paint", floorPaint, press);
    std::printf("one paint asks for %lld cells; serving one cell: page %.2f us, floor %.2f us\n",
                requestsPerPaint, Median(pageCell) * 1e6, Median(floorCell) * 1e6);

    const bool pressFast = reader > 0 && press <= kPressPerReader * reader;
    const bool paintFast = floorPaint > 0 && paint <= kPaintPerFloor * floorPaint;
    std::printf("%s: the press takes at most %.1f times the reader alone (%.2fms against %.2fms)\n",
                pressFast ? "PASS" : "FAIL", kPressPerReader, press * 1000, reader * 1000);
    std::printf(
        "%s: the page's list paints in at most %.1f times the floor list (%.2fms against "
        "%.2fms)\n",
        paintFast ? "PASS" : "FAIL", kPaintPerFloor, paint * 1000, floorPaint * 1000);
    // The press's target is met either way: within 1.5 times the reader, or, where what the
    // press adds to the reader is the list control learning and painting the rows, within 1.2
    // times the same list control doing so from precomputed texts.
    const double floorList = Median(steps.floorItemCount) + floorPaint;
    const double rest = press - reader;
    const bool restAtFloor = floorList > 0 && rest <= kPaintPerFloor * floorList;
    std::printf(
        "%s: the press less the reader takes at most %.1f times the floor list learning the same "
        "rows and painting them (%.2fms against %.2fms, %.2fx)\n",
        restAtFloor ? "PASS" : "FAIL", kPaintPerFloor, rest * 1000, floorList * 1000,
        floorList > 0 ? rest / floorList : 0.0);
    const bool windowShare = pressFast || (restAtFloor && paintFast);
    std::printf(
        "%s: the window's own share: within %.1f times the reader, or the list control's own "
        "work within %.1f times the floor\n",
        windowShare ? "PASS" : "FAIL", kPressPerReader, kPaintPerFloor);
    std::fflush(stdout);

    for (const double end = BenchSeconds() + holdSeconds; BenchSeconds() < end;) {
        Pump();
        Sleep(20);
    }
    DestroyWindow(holder);
    window.DestroyWindow();
    app.SetMainWnd(nullptr);
    return shownRows == readRows && shownRows > 0 && windowShare ? 0 : 1;
}
