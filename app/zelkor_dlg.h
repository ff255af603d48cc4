// The main window: one tab control over the whole client area and the four horse list pages laid
// over its display area. It restores its placement and tab at start and saves every setting when
// it is destroyed.
#pragma once

#include <windows.h>

#include "framework/dialog.h"
#include "framework/tab_ctrl.h"
#include "pages/horse_page.h"

class CZelkorDlg : public CDialog {
public:
    CZelkorDlg();

    // Shows the page of tab `index` (0 to 3) and puts its category and row count into the
    // caption; any other index hides every page and leaves the caption.
    void ShowPage(int index);
    // Writes the tab, the placement and every page's boxes, widths and orders.
    void SaveSettings();

    CHorseListPage& Page(int index);  // 0 to 3; other values give page 1
    int CurrentTab() const { return currentTab; }
    CTabCtrl& TabControl() { return tabControl; }

    CTabPage01 page01;
    CTabPage02 page02;
    CTabPage03 page03;
    CTabPage04 page04;

protected:
    // Fills settingsPath with the path beside the executable. Tests put their own file there.
    virtual void FillSettingsLocation();

    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    // Enter never ends the main window; the close box, the system menu and Esc do (OnCancel).
    void OnOK() override {}
    bool OnPaint() override;
    HICON OnQueryDragIcon() override { return icon; }
    void OnSize(UINT type, int width, int height) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    void OnDestroy() override;

private:
    void RestorePlacement();
    void LayOutPages(RECT displayArea);
    bool AllWindowsExist() const;

    int currentTab = 0;
    HICON icon = nullptr;
    CTabCtrl tabControl;
};
