// The settings file on Windows: the executable's path and the wide private-profile functions.
#include <windows.h>

#include <string>

#include "app/settings_file.h"
#include "base/text.h"

namespace {

// Section and key names and values are code page 932; a missing one is empty.
std::wstring WideText(const char* text) {
    return text != nullptr ? WideFromCp932(text) : std::wstring();
}

// The settings file's path is UTF-8.
std::wstring PathFromUtf8(const char* path) {
    return path != nullptr ? WideFromUtf8(path) : std::wstring();
}

// Copies a value read into `buffer` as code page 932, at most size - 1 bytes, never half a
// character. The values are lists of numbers, never file names, so look-alikes are allowed.
void NarrowInto(const wchar_t* text, char* buffer, std::size_t size) {
    CopyWideToCp932(text, buffer, static_cast<long long>(size), LookAlikes::Allow);
}

}  // namespace

std::string SettingsPathBesideExecutable() {
    wchar_t exePath[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, exePath, MAX_PATH);
    // A path that filled the whole buffer may have been cut: its last characters are not "exe".
    if (length == 0 || length >= MAX_PATH) return std::string();
    wchar_t path[MAX_PATH];
    if (!BuildSettingsPath(exePath, path, MAX_PATH)) return std::string();
    return Utf8FromWide(path);
}

std::int32_t PrivateProfileFile::ReadInt(const char* section, const char* key,
                                         std::int32_t defaultValue) {
    if (path_ == nullptr || path_[0] == 0) return defaultValue;
    // The system reads "-1" as the unsigned 0xFFFFFFFF; as a signed value that is -1 again.
    return static_cast<std::int32_t>(GetPrivateProfileIntW(WideText(section).c_str(),
                                                           WideText(key).c_str(), defaultValue,
                                                           PathFromUtf8(path_).c_str()));
}

void PrivateProfileFile::ReadString(const char* section, const char* key, const char* defaultValue,
                                    char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return;
    if (path_ == nullptr || path_[0] == 0) {
        const std::wstring wide = WideText(defaultValue);
        NarrowInto(wide.c_str(), buffer, size);
        return;
    }
    std::wstring value(size, L'\0');
    GetPrivateProfileStringW(WideText(section).c_str(), WideText(key).c_str(),
                             WideText(defaultValue).c_str(), value.data(), static_cast<DWORD>(size),
                             PathFromUtf8(path_).c_str());
    value.back() = L'\0';
    NarrowInto(value.c_str(), buffer, size);
}

bool PrivateProfileFile::WriteString(const char* section, const char* key, const char* value) {
    if (path_ == nullptr || path_[0] == 0) return false;
    return WritePrivateProfileStringW(WideText(section).c_str(), WideText(key).c_str(),
                                      WideText(value).c_str(),
                                      PathFromUtf8(path_).c_str()) != FALSE;
}
