// The pedigree window (血統表) and the mating list (配合検討): modal dialogs over the main window,
// so that the list they came from cannot change under them. Both show what the portable breeding
// lists compute, export it as CSV from their context menu, and leave their placement or column
// widths in the settings that the main window writes when it closes.
#pragma once

#include <windows.h>

#include <string>

#include "framework/dialog.h"
#include "framework/list_ctrl.h"
#include "pages/breeding_lists.h"

// A horse's five generations above and its crosses below. Ctrl+C copies both, tab-separated.
class CPedigreeDlg : public CDialog {
public:
    // `title` (code page 932) names the horse in the caption. Every reference must outlive the
    // dialog; `settings` may be null.
    CPedigreeDlg(CWnd* parent, const PedigreeTable& table, const FiveGenerations& generations,
                 std::string title, BreedingWindowSettings* settings);

    // The text Ctrl+C copies: the table, an empty line, then the crosses (code page 932).
    std::string CopyText();

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    void OnSize(UINT type, int width, int height) override;
    void OnRButtonUp(UINT flags, POINT point) override;
    void OnDestroy() override;

private:
    void LayOut(int width, int height);
    void ExportToFile();

    const PedigreeTable& table_;
    const FiveGenerations& generations_;
    std::vector<Cross> crosses_;
    std::string title_;
    BreedingWindowSettings* settings_;
    PedigreeGridSource grid_;
    CrossListSource crossList_;
    CListCtrl gridView_;
    CListCtrl crossView_;
};

// One horse against every horse of the other breeding page. A double-click (or Enter) on a row
// opens the foal's pedigree window.
class CMatingDlg : public CDialog {
public:
    CMatingDlg(CWnd* parent, MatingList& list, const PedigreeTable& table, std::string title,
               BreedingWindowSettings* settings);

    MatingList& List() { return list_; }
    CListCtrl& ListView() { return listView_; }

protected:
    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT* result) override;
    void OnSize(UINT type, int width, int height) override;
    void OnRButtonUp(UINT flags, POINT point) override;
    void OnDestroy() override;

private:
    std::int32_t* StoredWidths();
    void ShowFoal(int row);
    void ExportToFile();
    void CopySelectedRows();

    MatingList& list_;
    const PedigreeTable& table_;
    std::string title_;
    BreedingWindowSettings* settings_;
    CListCtrl listView_;
};

// Shows the message of a failed export or copy in the framework's message box.
void ShowBreedingFailure(ResultCode result);
