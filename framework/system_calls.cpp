// The common-control and file-dialog functions, found in their DLLs loaded from the system folder
// and kept for the rest of the process's life (the common controls' window classes live in
// comctl32.dll, so it must stay loaded).
#include "framework/system_calls.h"

#include "base/system_dlls.h"

namespace {

// The function `name` of the system DLL `dll`, typed as the system header declares it; null
// when the DLL or the function cannot be had.
template <typename Function>
Function SystemFunction(const wchar_t* dll, const char* name) {
    HMODULE module = LoadSystemLibrary(dll);
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

const wchar_t kCommonControlsDll[] = L"comctl32.dll";
const wchar_t kCommonDialogsDll[] = L"comdlg32.dll";

}  // namespace

bool SystemInitCommonControlsEx(const INITCOMMONCONTROLSEX& controls) {
    static const auto function = SystemFunction<decltype(&::InitCommonControlsEx)>(
        kCommonControlsDll, "InitCommonControlsEx");
    return function != nullptr && function(&controls) != FALSE;
}

bool SystemGetOpenFileName(OPENFILENAMEW& request) {
    static const auto function =
        SystemFunction<decltype(&::GetOpenFileNameW)>(kCommonDialogsDll, "GetOpenFileNameW");
    return function != nullptr && function(&request) != FALSE;
}

bool SystemGetSaveFileName(OPENFILENAMEW& request) {
    static const auto function =
        SystemFunction<decltype(&::GetSaveFileNameW)>(kCommonDialogsDll, "GetSaveFileNameW");
    return function != nullptr && function(&request) != FALSE;
}
