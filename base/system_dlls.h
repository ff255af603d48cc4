// Where the programs take the system's DLLs from (Windows only): the system folder, never the
// program's own folder or the current folder, where a downloaded DLL of the same name may lie.
#pragma once

#include <windows.h>

// Restricts every later DLL search of the process to the system folder. Each program calls it
// first thing. Where the system lacks SetDefaultDllDirectories, it takes at least the current
// folder out of the search; LoadSystemLibrary still names the system folder itself there.
void RestrictDllSearchToSystemFolder();

// The system DLL `name` (such as L"comctl32.dll") from the system folder only, loaded for the
// rest of the process's life; null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name);
