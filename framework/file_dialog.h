// CFileDialog: the system's open or save file dialog. Texts are code page 932.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/wnd.h"

class CFileDialog {
public:
    // `openFileDialog` false: the save dialog. `defaultExtension` (without the dot) is appended
    // to a name typed without one. `flags` are OFN_ options. Without a parent the application's
    // main window owns the dialog.
    CFileDialog(bool openFileDialog, const char* defaultExtension, const char* fileName,
                DWORD flags, CWnd* parent = nullptr);

    // Adds one entry to the type list, in the order shown; the first one is preselected.
    void AddFilter(const char* description, const char* pattern);

    // IDOK when the user chose a file, IDCANCEL otherwise (also when the dialog failed).
    INT_PTR DoModal();

    // The chosen path in code page 932; empty when the path holds a character code page 932
    // cannot write, so that no other file is named by mistake. GetPathNameW has it exactly.
    std::string GetPathName() const;
    const std::wstring& GetPathNameW() const { return path_; }

private:
    bool open_;
    std::wstring defaultExtension_;
    std::wstring fileName_;
    DWORD flags_;
    HWND parent_;
    std::wstring filter_;  // description, pattern, ..., each ended by a zero, one more at the end
    std::wstring path_;
};
