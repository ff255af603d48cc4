// The search for Zelkor.dat's fifteen addresses in the running game, as a dialog: the search
// reads the whole game on a thread of its own while the dialog shows its progress and lets the
// player stop it; then the dialog shows the report per key, and 保存 writes Zelkor.dat beside the
// program, the old file kept under its first free backup name, and says where.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "framework/dialog.h"

class CLocateDlg : public CDialog {
public:
    explicit CLocateDlg(CWnd* parent);
    // Stops a search that still runs and waits for its thread.
    ~CLocateDlg() override;

    // After the dialog: whether a new Zelkor.dat was saved.
    bool Saved() const { return saved_; }

protected:
    bool OnInitDialog() override;
    // Enter saves when there is something to save, and otherwise does nothing.
    void OnOK() override;
    // 中止, Esc and the close box stop a running search, and close the dialog once it ended.
    void OnCancel() override;
    bool OnCommand(int id, int notifyCode, HWND control) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    struct Search;
    static DWORD WINAPI RunSearch(void* search);
    void ShowProgress() const;
    void SearchEnded();
    void Save();
    void SetItemText(int id, const char* text) const;

    std::unique_ptr<Search> search_;
    HANDLE thread_ = nullptr;
    std::string found_;  // the Zelkor.dat found, code page 932; empty unless all were found
    bool searching_ = true;
    bool saved_ = false;
};
