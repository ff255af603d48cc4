// The list pages' breeding views: the row menu of the list itself, the pedigree window of a row
// (double-click, Enter, "血統表…") from the pedigree table of the page's last refresh, and the
// mating list of a broodmare or a stallion against the partner page's horses, read once when it
// opens as a refresh of that page would read them.
#include <windows.h>

#include "pages/horse_page.h"
// commctrl.h needs windows.h before it.
#include <commctrl.h>

#include <optional>
#include <string>

#include "framework/app.h"
#include "framework/gdi.h"
#include "gamelink/game_link.h"
#include "pages/breeding_windows.h"
#include "pages/list_export.h"
#include "resources/resource.h"

namespace {

// The partner page's refresh for a mating list: its rows under its boxes as they are set now and
// in its order, without touching the partner page's own list or the caption.
class PartnerRead : public RefreshSurface {
public:
    explicit PartnerRead(HorseFilter filter) : filter_(filter) {}
    void BeginRefresh() override { cursor_.emplace(); }
    ResultCode OpenGame() override { return ::OpenGame(); }
    HorseFilter CurrentFilter() override { return filter_; }
    void ShowMessage(const char* text) override { AfxMessageBox(text, MB_OK); }
    void ShowRowCount(std::int32_t) override {}
    void SetCaption(const char*) override {}
    void EndRefresh() override { cursor_.reset(); }

private:
    HorseFilter filter_;
    std::optional<CWaitCursor> cursor_;
};

}  // namespace

void CHorseListPage::SetBreeding(CHorseListPage* partner, BreedingWindowSettings* settings) {
    partner_ = partner;
    breedingSettings_ = settings;
}

bool CHorseListPage::OnBreedingNotify(NMHDR* header, LRESULT* result) {
    if (header->code == NM_DBLCLK || header->code == NM_RCLICK) {
        const int row = reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem;
        if (header->code == NM_DBLCLK) {
            ShowPedigree(row);
        } else {
            ShowRowMenu(row);
        }
        *result = 0;
        return true;
    }
    if (header->code == NM_RETURN) {
        const std::vector<int> selected = listView_.GetSelectedItems();
        if (!selected.empty()) ShowPedigree(selected.front());
        *result = 0;
        return true;
    }
    return false;
}

void CHorseListPage::ShowRowMenu(int row) {
    // The menu belongs to a row; beside the rows there is none.
    if (row < 0 || row >= page_.rowCount) return;
    menuRow_ = row;
    CMenu menu;
    if (!menu.LoadMenu(IDR_ROW_MENU)) return;
    if (MatingPartnerCategory(kind_.category) == HorseCategory{} || partner_ == nullptr)
        ::EnableMenuItem(menu.GetSubMenu(0), ID_SHOW_MATING, MF_BYCOMMAND | MF_GRAYED);
    POINT at{};
    ::GetCursorPos(&at);
    menu.TrackPopupMenu(0, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, *this);
}

void CHorseListPage::ShowPedigree(int row) {
    if (row < 0 || row >= page_.rowCount || page_.rows == nullptr) return;
    const HorseRow& horse = page_.rows[row];
    const FiveGenerations generations = PedigreeOfRow(page_.pedigrees, horse);
    std::string name;
    RowCellText(horse, kind_.category, *columnTable_, 0, name);
    CPedigreeDlg dialog(this, page_.pedigrees, generations, name, breedingSettings_);
    dialog.DoModal();
}

void CHorseListPage::ShowMating(int row) {
    if (row < 0 || row >= page_.rowCount || page_.rows == nullptr || partner_ == nullptr) return;
    const HorseCategory partnerCategory = MatingPartnerCategory(kind_.category);
    if (partnerCategory == HorseCategory{} || partner_->kind_.category != partnerCategory) return;
    const HorseRow& horse = page_.rows[row];
    const std::uint32_t pedigree = page_.pedigrees.LineageOf(horse.tableIndex).self;
    std::string name;
    RowCellText(horse, kind_.category, *columnTable_, 0, name);

    // The partners in the order their page shows after a refresh.
    PageRows partners;
    partners.history = partner_->page_.history;
    PartnerRead read(partner_->CurrentFilter());
    if (RefreshPage(partner_->kind_, *partner_->columnTable_, partners, read) !=
        ResultCode::Success) {
        return;
    }
    MatingList list;
    BuildMatingList(pedigree, kind_.category, partners.rows, partners.rowCount, partners.pedigrees,
                    list);
    CMatingDlg dialog(this, list, partners.pedigrees, name, breedingSettings_);
    dialog.DoModal();
}
