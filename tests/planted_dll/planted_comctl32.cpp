// A stand-in for a DLL planted beside Zelkor: named COMCTL32.dll, it leaves a file named
// planted-dll-ran beside itself as soon as any program loads it, and exports what Zelkor once
// imported from the real one, so that a program importing that still gets as far as loading it.
#include <windows.h>

#include <string>
#include <vector>

namespace {

// The folder this DLL was loaded from, with its trailing separator; empty when unknown.
std::wstring OwnFolder(HINSTANCE instance) {
    std::vector<wchar_t> path(32768, L'\0');
    const DWORD length =
        ::GetModuleFileNameW(instance, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return std::wstring();
    std::wstring folder(path.data(), length);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder;
}

void LeaveMark(HINSTANCE instance) {
    const std::wstring mark = OwnFolder(instance) + L"planted-dll-ran";
    HANDLE file = ::CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) LeaveMark(instance);
    return TRUE;
}

// Registers nothing: a program that got this far has already run the planted code.
extern "C" BOOL WINAPI InitCommonControlsEx(const void*) {
    return FALSE;
}
