// The settings file on Windows: the executable's path and the wide private-profile functions.
#include <windows.h>

#include <string>

#include "app/settings_file.h"

namespace {

std::wstring Widen(const char* text, UINT codePage) {
    if (text == nullptr || text[0] == 0) return std::wstring();
    const int length = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

// Copies `text` into `buffer` as code page 932, at most size - 1 bytes, never half a character.
void NarrowInto(const wchar_t* text, char* buffer, std::size_t size) {
    if (size == 0) return;
    buffer[0] = 0;
    const int length = WideCharToMultiByte(932, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return;
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(932, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(length - 1));
    std::size_t used = 0;
    while (used < narrow.size()) {
        const auto c = static_cast<unsigned char>(narrow[used]);
        const std::size_t step = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
        if (used + step > size - 1 || used + step > narrow.size()) break;
        used += step;
    }
    narrow.copy(buffer, used);
    buffer[used] = 0;
}

}  // namespace

std::string SettingsPathBesideExecutable() {
    wchar_t exePath[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, exePath, MAX_PATH);
    // A path that filled the whole buffer may have been cut: its last characters are not "exe".
    if (length == 0 || length >= MAX_PATH) return std::string();
    wchar_t path[MAX_PATH];
    if (!BuildSettingsPath(exePath, path, MAX_PATH)) return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string utf8(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8.data(), size, nullptr, nullptr) <= 0)
        return std::string();
    utf8.resize(static_cast<std::size_t>(size - 1));
    return utf8;
}

std::int32_t PrivateProfileFile::ReadInt(const char* section, const char* key,
                                         std::int32_t defaultValue) {
    if (path_ == nullptr || path_[0] == 0) return defaultValue;
    // The system reads "-1" as the unsigned 0xFFFFFFFF; as a signed value that is -1 again.
    return static_cast<std::int32_t>(GetPrivateProfileIntW(Widen(section, 932).c_str(),
                                                           Widen(key, 932).c_str(), defaultValue,
                                                           Widen(path_, CP_UTF8).c_str()));
}

void PrivateProfileFile::ReadString(const char* section, const char* key, const char* defaultValue,
                                    char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return;
    if (path_ == nullptr || path_[0] == 0) {
        const std::wstring wide = Widen(defaultValue, 932);
        NarrowInto(wide.c_str(), buffer, size);
        return;
    }
    std::wstring value(size, L'\0');
    GetPrivateProfileStringW(Widen(section, 932).c_str(), Widen(key, 932).c_str(),
                             Widen(defaultValue, 932).c_str(), value.data(),
                             static_cast<DWORD>(size), Widen(path_, CP_UTF8).c_str());
    value.back() = L'\0';
    NarrowInto(value.c_str(), buffer, size);
}

bool PrivateProfileFile::WriteString(const char* section, const char* key, const char* value) {
    if (path_ == nullptr || path_[0] == 0) return false;
    return WritePrivateProfileStringW(Widen(section, 932).c_str(), Widen(key, 932).c_str(),
                                      Widen(value, 932).c_str(),
                                      Widen(path_, CP_UTF8).c_str()) != FALSE;
}
