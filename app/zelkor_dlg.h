// The main window: one tab control over the whole client area and the four horse list pages laid
// over its display area. It reads the settings file once at start, restores its placement and
// tab and hands each page its start state; when it is destroyed it asks each page for what it
// leaves and writes every setting.
#pragma once

#include <windows.h>

#include <string>

#include "app/settings_file.h"
#include "framework/dialog.h"
#include "framework/tab_ctrl.h"
#include "pages/address_file_fit.h"
#include "pages/horse_page.h"

class CZelkorDlg : public CDialog {
public:
    // `settingsPath` names the settings file (UTF-8); empty means none: every setting starts at
    // its default and nothing is written.
    explicit CZelkorDlg(std::string settingsPath);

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
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    // Enter never ends the main window; the close box, the system menu and Esc do (OnCancel).
    void OnOK() override {}
    bool OnPaint() override;
    HICON OnQueryDragIcon() override { return icon; }
    void OnSize(UINT type, int width, int height) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    void OnDestroy() override;
    // The system menu's "Zelkor.datの確認…" and "Zelkor.datを探す…", and a page's offer of the
    // search; every other system command goes on to the system.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void RestorePlacement(const WindowPlacementSettings& placement);
    // Checks Zelkor.dat against the running game and shows the report in a message box.
    void CheckAddressFile();
    // Says what is wrong with Zelkor.dat and offers the search; true when a new file was saved.
    bool OfferAddressSearch(AddressFileTrouble trouble);
    // Runs the search dialog; true when it saved a new Zelkor.dat.
    bool LocateAddressFile();
    // Reads again every list that holds rows, after Zelkor.dat changed under them.
    void RefreshPagesWithRows();
    void LayOutPages(RECT displayArea);
    bool AllWindowsExist() const;

    std::string settingsPath_;
    BreedingWindowSettings breeding_;  // the pedigree window's and the mating lists' settings
    int currentTab = 0;
    HICON icon = nullptr;
    CTabCtrl tabControl;
};
