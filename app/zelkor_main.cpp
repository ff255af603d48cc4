// Zelkor.exe: the one application object and the program's entry. Command-line arguments are
// not used.
#include <windows.h>

#include "app/zelkor_app.h"
#include "base/system_dlls.h"

CZelkorApp theApp;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything can load a DLL by name: a download folder may hold one of the same name.
    RestrictDllSearchToSystemFolder();
    return AfxWinMain();
}
