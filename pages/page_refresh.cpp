// A page's refresh step by step: open the game, read the rows under the filter, total the
// sub-parameters, restore the sort order or show the failure, close the game, set the caption.
#include "pages/page_refresh.h"

#include "gamelink/game_link.h"

namespace {

// Messages are formatted in a buffer of this many bytes.
constexpr std::size_t kMessageSize = 256;

void ShowFailure(RefreshSurface& surface, ResultCode code) {
    char text[kMessageSize] = {};
    FormatResultMessage(code, text, sizeof text);
    surface.ShowMessage(text);
}

}  // namespace

void PageRows::Free() {
    FreeHorseRows(rows);
    rows = nullptr;
    rowCount = 0;
    pedigrees.Clear();
}

std::uint8_t SubParamTotal(const HorseRow& row) {
    // trackAptitude and growthType lie between these fields in the row but are no part of it.
    const unsigned sum = row.power + row.flexibility + row.burst + row.guts + row.wisdom +
                         row.mentality + row.health;
    return static_cast<std::uint8_t>(sum & 0xFFu);
}

ResultCode RefreshPage(const PageKind& kind, const ColumnTable& columns, PageRows& page,
                       RefreshSurface& surface) {
    page.Free();
    surface.BeginRefresh();

    ResultCode result = surface.OpenGame();
    if (result != ResultCode::Success) {
        ShowFailure(surface, result);
    } else {
        const HorseFilter filter = surface.CurrentFilter();
        result = kind.reader(&page.rowCount, &page.rows, filter);
        if (result == ResultCode::Success) {
            if (page.rows == nullptr || page.rowCount < 0) page.rowCount = 0;
            result = page.pedigrees.Read(kind.category, page.rows, page.rowCount,
                                         filter.kanaForeignNames != kKanaOff);
            if (result != ResultCode::Success) FreeHorseRows(page.rows);
        }
        if (result != ResultCode::Success) {
            // A reader that failed has left nothing; make sure of it before anything counts.
            page.rows = nullptr;
            page.rowCount = 0;
            ShowFailure(surface, result);
        } else {
            for (std::int32_t i = 0; i < page.rowCount; ++i)
                page.rows[i].subParamTotal = SubParamTotal(page.rows[i]);
            RestoreSortOrder(page.history, columns, kind.category, page.rows, page.rowCount);
        }
    }
    CloseGame();

    surface.ShowRowCount(page.rowCount);
    char caption[kCaptionSize] = {};
    FormatPageCaption(kind, page.rowCount, caption, sizeof caption);
    surface.SetCaption(caption);
    surface.EndRefresh();
    return result;
}
