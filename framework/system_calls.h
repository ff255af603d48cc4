// The window layer's calls into the system DLLs that the programs do not import: the common
// controls (comctl32.dll) and the file dialogs (comdlg32.dll). Each DLL is loaded from the system
// folder at its first use, so that a DLL of the same name beside the program is never run.
#pragma once

#include <windows.h>
// windows.h first: the two headers below rely on its types.
#include <commctrl.h>
#include <commdlg.h>

// InitCommonControlsEx of comctl32.dll; false when it fails or the DLL cannot be loaded.
bool SystemInitCommonControlsEx(const INITCOMMONCONTROLSEX& controls);

// GetOpenFileNameW or GetSaveFileNameW of comdlg32.dll; false when the user cancels, the dialog
// fails or the DLL cannot be loaded.
bool SystemGetOpenFileName(OPENFILENAMEW& request);
bool SystemGetSaveFileName(OPENFILENAMEW& request);
