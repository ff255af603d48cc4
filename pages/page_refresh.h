// The rows a horse list page owns and its refresh, apart from the windows: the refresh talks to
// the page's window through RefreshSurface, so its order of steps and its failure paths are the
// same in the program and in tests without a window.
#pragma once

#include <cstdint>

#include "gamelink/result_code.h"
#include "horses/horse_row.h"
#include "horses/pedigree/pedigree_table.h"
#include "pages/page_kind.h"
#include "presentation/column_table.h"
#include "presentation/row_ordering.h"

// A page's rows and its sort history, and the pedigree table its last refresh read with them.
// The rows are the reader's heap block, freed here.
struct PageRows {
    PageRows() { ResetSortHistory(history); }
    ~PageRows() { Free(); }
    PageRows(const PageRows&) = delete;
    PageRows& operator=(const PageRows&) = delete;

    // Frees the rows and empties the pedigree table: null and 0 afterwards. The history stays.
    void Free();

    HorseRow* rows = nullptr;
    std::int32_t rowCount = 0;
    PedigreeTable pedigrees;  // data of the same refresh as the rows
    SortHistory history;      // sortKeys and sortDirs; lives as long as the page, never saved
};

// What a refresh asks of the page's window, in the order it asks.
class RefreshSurface {
public:
    virtual ~RefreshSurface() = default;
    // The page takes no input, the wait cursor shows, the list stops drawing and is emptied.
    virtual void BeginRefresh() = 0;
    // Opens the game link (OpenGame in the program).
    virtual ResultCode OpenGame() = 0;
    // The filter that the page's check boxes describe right now.
    virtual HorseFilter CurrentFilter() = 0;
    // Shows a failure's message (code page 932) in a message box with an OK button.
    virtual void ShowMessage(const char* text) = 0;
    // The list learns its new number of rows (without invalidating every item) and draws again.
    virtual void ShowRowCount(std::int32_t rowCount) = 0;
    // The main window's caption.
    virtual void SetCaption(const char* caption) = 0;
    // The wait cursor goes and the page takes input again.
    virtual void EndRefresh() = 0;
};

// The sum of the seven sub-parameters, added as bytes (it wraps modulo 256).
std::uint8_t SubParamTotal(const HorseRow& row);

// The refresh of the page of `kind`: frees the old rows, opens the game, reads the page's
// category under the surface's filter and the pedigree table behind its rows, fills subParamTotal,
// restores the sort history's order and stamps the positions, closes the game on every path, then
// shows the count and caption. A failure shows its message and leaves the page with no rows; the
// history never changes. Returns the first failure, or Success.
ResultCode RefreshPage(const PageKind& kind, const ColumnTable& columns, PageRows& page,
                       RefreshSurface& surface);
