// Code page 932 and UTF-8 on POSIX systems, through iconv.
#include <iconv.h>

#include <cerrno>

#include "base/text.h"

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

    // Converts `in`; at a sequence that cannot be converted, appends `replacement` and skips one
    // byte, or stops with false when `replacement` is null.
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

constexpr char kUtf8Replacement[] = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    Converter converter("UTF-8", "CP932");
    std::string out;
    converter.Run(cp932, out, kUtf8Replacement);
    return out;
}

bool CanConvertCp932() {
    static const bool can = Converter("UTF-8", "CP932").ok() && Converter("CP932", "UTF-8").ok();
    return can;
}

bool Utf8ToCp932(std::string_view utf8, std::string& cp932) {
    Converter converter("CP932", "UTF-8");
    if (!converter.Run(utf8, cp932, nullptr)) {
        cp932.clear();
        return false;
    }
    return true;
}
