#include "cli/text_convert.h"

#include <cstddef>

#ifdef _WIN32

#include <windows.h>

namespace {

constexpr UINT kCodePage932 = 932;

// One whole conversion to UTF-16; false when some byte makes no character.
bool Widen(UINT codePage, std::string_view text, std::wstring& wide) {
    wide.clear();
    if (text.empty()) return true;
    const int size = static_cast<int>(text.size());
    const int length =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0) return false;
    wide.resize(static_cast<std::size_t>(length));
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(),
                               length) == length;
}

std::string Narrow(UINT codePage, const std::wstring& wide, bool* lossy) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    // The UTF-8 conversion takes no default-character flag.
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL* usedDefaultOut = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr,
                                           usedDefaultOut);
    if (length <= 0) {
        if (lossy != nullptr) *lossy = true;
        return {};
    }
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, out.data(), length, nullptr,
                        usedDefaultOut);
    if (lossy != nullptr) *lossy = usedDefault != FALSE;
    return out;
}

bool IsLead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Windows gives the single bytes 0x80, 0xA0 and 0xFD to 0xFF characters of its own (U+0080,
// private-use codes); they are no characters of code page 932 and are replaced as on every
// other system.
bool IsUnassignedSingleByte(unsigned char c) {
    return c == 0x80 || c == 0xA0 || c >= 0xFD;
}

bool HasUnassignedSingleBytes(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (IsLead(c)) {
            ++at;
        } else if (IsUnassignedSingleByte(c)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    std::wstring wide;
    if (HasUnassignedSingleBytes(cp932) || !Widen(kCodePage932, cp932, wide)) {
        // Character by character, so that only the bad bytes are replaced.
        wide.clear();
        std::size_t at = 0;
        while (at < cp932.size()) {
            const auto c = static_cast<unsigned char>(cp932[at]);
            std::size_t step = IsLead(c) ? 2 : 1;
            if (at + step > cp932.size()) step = 1;
            std::wstring one;
            if (!(step == 1 && (IsUnassignedSingleByte(c) || IsLead(c))) &&
                Widen(kCodePage932, cp932.substr(at, step), one)) {
                wide += one;
                at += step;
            } else {
                wide += L'\xFFFD';
                at += 1;
            }
        }
    }
    return Narrow(CP_UTF8, wide, nullptr);
}

bool Utf8ToCp932(std::string_view utf8, std::string& cp932) {
    cp932.clear();
    std::wstring wide;
    if (!Widen(CP_UTF8, utf8, wide)) return false;
    bool lossy = false;
    std::string out = Narrow(kCodePage932, wide, &lossy);
    if (lossy) return false;
    cp932 = std::move(out);
    return true;
}

#else

#include <iconv.h>

#include <cerrno>

namespace {

// One iconv conversion descriptor, closed when it goes.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `in`; at a sequence that cannot be converted, calls `bad` with the output so far
    // and skips one byte, or stops with false when `bad` is null.
    bool Run(std::string_view in, std::string& out, const char* replacement) {
        out.clear();
        if (!ok()) return false;
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char chunk[4096];
        while (inLeft > 0) {
            char* outPtr = chunk;
            std::size_t outLeft = sizeof chunk;
            const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(chunk, sizeof chunk - outLeft);
            if (result != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: a byte that starts no character here.
            if (replacement == nullptr) return false;
            out += replacement;
            ++inPtr;
            --inLeft;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return true;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    Converter converter("UTF-8", "CP932");
    std::string out;
    converter.Run(cp932, out, "\xEF\xBF\xBD");
    return out;
}

bool Utf8ToCp932(std::string_view utf8, std::string& cp932) {
    Converter converter("CP932", "UTF-8");
    if (!converter.Run(utf8, cp932, nullptr)) {
        cp932.clear();
        return false;
    }
    return true;
}

#endif
