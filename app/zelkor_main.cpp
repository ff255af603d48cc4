// Zelkor.exe: the one application object and the program's entry. Command-line arguments are
// not used.
#include <windows.h>

#include "app/zelkor_app.h"

CZelkorApp theApp;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return AfxWinMain();
}
