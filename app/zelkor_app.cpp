// The program's run: the warning when no font shows Japanese, then the main window, with the
// settings file beside the executable, shown modally; when it closes the program ends.
#include "app/zelkor_app.h"

#include "app/program_fonts.h"
#include "app/settings_file.h"
#include "app/zelkor_dlg.h"

bool CZelkorApp::InitInstance() {
    CWinApp::InitInstance();
    // Before the window shows: without a Japanese font the player learns what to install.
    ShowProgramTextsInEveryWindow();
    WarnWhenNoFontShowsJapanese();
    CZelkorDlg dialog(SettingsPathBesideExecutable());
    SetMainWnd(&dialog);
    dialog.DoModal();
    SetMainWnd(nullptr);
    return false;
}
