// A stand-in for a DLL planted beside Zelkor. Loaded by any name, it leaves a file named after
// itself with ".ran" added (COMCTL32.dll.ran) beside itself and ends the process at once, before
// the program can stumble over functions it lacks. It exports what Zelkor once imported from the
// real COMCTL32.dll, so that a program importing that gets as far as loading it.
#include <windows.h>

#include <string>
#include <vector>

namespace {

// The exit code of a process that loaded this DLL.
constexpr UINT kPlantedDllRanExitCode = 86;

// This DLL's own path; empty when unknown.
std::wstring OwnPath(HINSTANCE instance) {
    std::vector<wchar_t> path(32768, L'\0');
    const DWORD length =
        ::GetModuleFileNameW(instance, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) return std::wstring();
    return std::wstring(path.data(), length);
}

void LeaveMark(HINSTANCE instance) {
    const std::wstring mark = OwnPath(instance) + L".ran";
    HANDLE file = ::CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        LeaveMark(instance);
        ::TerminateProcess(::GetCurrentProcess(), kPlantedDllRanExitCode);
    }
    return TRUE;
}

// Never reached: loading the DLL already ended the process.
extern "C" BOOL WINAPI InitCommonControlsEx(const void*) {
    return FALSE;
}
