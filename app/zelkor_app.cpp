// The program's run: the main window, with the settings file beside the executable, shown modally;
// when it closes the program ends.
#include "app/zelkor_app.h"

#include "app/settings_file.h"
#include "app/zelkor_dlg.h"

bool CZelkorApp::InitInstance() {
    CWinApp::InitInstance();
    CZelkorDlg dialog(SettingsPathBesideExecutable());
    SetMainWnd(&dialog);
    dialog.DoModal();
    SetMainWnd(nullptr);
    return false;
}
