#include "app/zelkor_app.h"

#include <cstring>

#include "app/settings_file.h"
#include "app/zelkor_dlg.h"

bool CZelkorApp::InitInstance() {
    CWinApp::InitInstance();
    std::memset(settingsPath, 0, sizeof settingsPath);
    CZelkorDlg dialog;
    SetMainWnd(&dialog);
    dialog.DoModal();
    SetMainWnd(nullptr);
    return false;
}
