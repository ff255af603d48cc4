// zelkor: Zelkor's command-line companion. The commands live behind cli.h; this file only connects
// them to the process's arguments and standard streams.
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "base/system_dlls.h"
#include "base/text.h"
#endif

namespace {

// Standard output as bytes: the CSV goes out exactly as written, CR LF included.
class StandardOutput : public OutputFile {
public:
    bool Write(const char* data, std::size_t size) override {
        return std::fwrite(data, 1, size, stdout) == size;
    }
    bool Finish() override { return std::fflush(stdout) == 0 && !std::ferror(stdout); }
};

// Writes all of `text` to `stream` and pushes it out; false when that failed.
bool WriteAll(FILE* stream, std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

#ifdef _WIN32

// Text for the user: through the console's own wide calls on a terminal, so Japanese shows
// whatever the console's code page is; into a file or a pipe in the console's code page with
// CR LF, as the system's own tools write there (`type` and older shells show it), or as UTF-8
// when asked for.
bool WriteText(FILE* stream, DWORD handleId, std::string_view utf8, bool asUtf8) {
    HANDLE handle = GetStdHandle(handleId);
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        const std::wstring wide = WideFromUtf8(utf8);
        DWORD written = 0;
        return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                             nullptr) != FALSE &&
               written == wide.size();
    }
    return WriteAll(stream, asUtf8 ? std::string(utf8) : ConsoleTextFromUtf8(utf8));
}

#endif

class ProcessConsole : public CliConsole {
public:
    OutputFile& Output() override { return output_; }

    bool Print(std::string_view utf8) override {
#ifdef _WIN32
        return WriteText(stdout, STD_OUTPUT_HANDLE, utf8, asUtf8_);
#else
        return WriteAll(stdout, utf8);
#endif
    }

    void Error(std::string_view utf8) override {
        const std::string line = std::string(utf8) + "\n";
#ifdef _WIN32
        WriteText(stderr, STD_ERROR_HANDLE, line, asUtf8_);
#else
        WriteAll(stderr, line);
#endif
    }

    void TextAsUtf8() override {
        asUtf8_ = true;
    }

private:
    StandardOutput output_;
    bool asUtf8_ = false;
};

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    // Before anything can load a DLL by name: a download folder may hold one of the same name.
    RestrictDllSearchToSystemFolder();
    // The CSV's line ends, and those of the text for a file or a pipe, are written as they
    // must be; no translation on the way out.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(Utf8FromWide(argv[i]));
    ProcessConsole console;
    return RunCli(args, console);
}
#else
int main(int argc, char** argv) {
    // A pipe whose reader has gone fails the write (and the command, with its message) instead
    // of ending the process without a word.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    ProcessConsole console;
    return RunCli(args, console);
}
#endif
