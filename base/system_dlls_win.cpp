// Restricting the process's DLL search to the system folder, and loading a system DLL from there.
#include <string>
#include <vector>

#include "base/system_dlls.h"

namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

// The system folder (System32), without a trailing separator; empty when it cannot be had.
std::wstring SystemFolder() {
    std::vector<wchar_t> folder(MAX_PATH, L'\0');
    for (;;) {
        const UINT length = ::GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
        if (length == 0) return std::wstring();
        if (length < folder.size()) return std::wstring(folder.data(), length);
        folder.assign(length, L'\0');
    }
}

}  // namespace

void RestrictDllSearchToSystemFolder() {
    // Looked up rather than imported: Windows 7 without its loader update lacks it, and the
    // program must still start there.
    const auto setDefaultDllDirectories =
        reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefaultDllDirectories != nullptr &&
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE)
        return;
    // The empty DLL folder takes the current folder out of the search order.
    ::SetDllDirectoryW(L"");
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
    HMODULE module = ::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module != nullptr || ::GetLastError() != ERROR_INVALID_PARAMETER) return module;
    // A system without the search flags: the file named by its full path in the system folder,
    // and what it needs looked for beside it first.
    const std::wstring folder = SystemFolder();
    if (folder.empty()) return nullptr;
    const std::wstring path = folder + L'\\' + name;
    return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
