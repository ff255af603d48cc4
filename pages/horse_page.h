// The four horse list pages: child dialogs of the main window, each with its refresh button,
// its filter check boxes and its virtual list. The work is done by the portable page code
// (page_refresh, page_filter, row_ordering, list_export); these classes connect it to windows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/dialog.h"
#include "framework/gdi.h"
#include "framework/list_ctrl.h"
#include "pages/breeding_lists.h"
#include "pages/list_column_view.h"
#include "pages/page_kind.h"
#include "pages/page_refresh.h"
#include "pages/page_settings.h"
#include "presentation/column_table.h"

class CHorseListPage : public CDialog, private RefreshSurface {
public:
    ~CHorseListPage() override;

    // Creates the page as a child of `parent`, starting from `start` (its font size, boxes and
    // column layout as the main window read them from the settings).
    bool Create(CWnd* parent, const PageStartState& start);
    // What the page leaves for the settings: its boxes, and its columns with the widths and the
    // order the user left in the list. Called while the page's windows still exist.
    PageSettings SettingsAtClose();

    const PageKind& Kind() const { return kind_; }
    std::int32_t RowCount() const { return page_.rowCount; }
    const HorseRow* Rows() const { return page_.rows; }
    ColumnTable& Columns() { return *columnTable_; }
    CListCtrl& ListView() { return listView_; }
    // The state of check box `box` (1 to 9, settings key "CHKn"): 1 set, 0 clear or absent.
    std::int32_t CheckBoxState(int box) const;

    // The handlers of the refresh button and of the context menu's only command.
    void OnRefresh();
    void OnExportToFile();

    // The breeding views of row `row` (in list order): its pedigree window, and for a broodmare
    // or a stallion its mating list against every horse that `partner` lists with its boxes as
    // they are set. The main window names the partner and the settings the windows keep.
    void SetBreeding(CHorseListPage* partner, BreedingWindowSettings* settings);
    void ShowPedigree(int row);
    void ShowMating(int row);

protected:
    explicit CHorseListPage(int tabIndex);

    // A box was clicked; the young-horse page answers its box "セ".
    virtual void OnFilterBoxClicked(int controlId);
    // Runs once the boxes have their stored states.
    virtual void AfterCheckBoxesRestored() {}

    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    // Enter and Esc never end or hide a page.
    void OnOK() override {}
    void OnCancel() override {}
    bool OnCommand(int id, int notifyCode, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    void OnSize(UINT type, int width, int height) override;
    void OnRButtonUp(UINT flags, POINT point) override;

private:
    // RefreshSurface: what the portable refresh asks of this window.
    void BeginRefresh() override;
    ResultCode OpenGame() override;
    HorseFilter CurrentFilter() override;
    void ShowMessage(const char* text) override;
    void ShowRowCount(std::int32_t rowCount) override;
    void SetCaption(const char* caption) override;
    void EndRefresh() override;

    void LayOutList(int clientWidth, int clientHeight);
    // The list's double-click, Enter and right click on a row; true when the notification was one.
    bool OnBreedingNotify(NMHDR* header, LRESULT* result);
    void ShowRowMenu(int row);
    // The list's type-ahead: the row whose name, as the list shows it, starts with the typed
    // text; -1 when none does.
    int FindRowByName(const ListFindRequest& request) const;
    // Ctrl+A selects every row, Ctrl+C copies the selected ones; true when the key was one of them.
    bool OnListKeyDown(WORD key);
    void CopySelectedRows();

    const PageKind& kind_;
    PageStartState start_;
    CListCtrl listView_;
    ListColumnView columnView_{listView_};
    std::unique_ptr<ColumnTable> columnTable_;
    PageRows page_;
    CFont listFont_;
    std::optional<CWaitCursor> waitCursor_;
    CHorseListPage* partner_ = nullptr;
    BreedingWindowSettings* breedingSettings_ = nullptr;
    int menuRow_ = -1;  // the row the row menu was opened on
};

// Young horses: box "セ" (IDC_CHK7) stands for one owner and disables the region, owner and age
// boxes.
class CTabPage01 : public CHorseListPage {
public:
    CTabPage01() : CHorseListPage(0) {}
    void OnChk7Clicked();

protected:
    void OnFilterBoxClicked(int controlId) override;
    void AfterCheckBoxesRestored() override { OnChk7Clicked(); }
};

class CTabPage02 : public CHorseListPage {
public:
    CTabPage02() : CHorseListPage(1) {}
};

class CTabPage03 : public CHorseListPage {
public:
    CTabPage03() : CHorseListPage(2) {}
};

class CTabPage04 : public CHorseListPage {
public:
    CTabPage04() : CHorseListPage(3) {}
};
