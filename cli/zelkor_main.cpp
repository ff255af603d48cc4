// zelkor: Zelkor's command-line companion. The commands live in cli.cpp; this file only connects
// them to the process's arguments and standard streams.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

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

#ifdef _WIN32

// Text for the user: through the console's own wide calls on a terminal, so Japanese shows
// whatever the console's code page is; as UTF-8 bytes into a pipe or a file.
void WriteText(FILE* stream, DWORD handleId, std::string_view utf8) {
    HANDLE handle = GetStdHandle(handleId);
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        const std::wstring wide = WideFromUtf8(utf8);
        DWORD written = 0;
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

#endif

class ProcessConsole : public CliConsole {
public:
    OutputFile& Output() override { return output_; }

    void Print(std::string_view utf8) override {
#ifdef _WIN32
        WriteText(stdout, STD_OUTPUT_HANDLE, utf8);
#else
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
#endif
    }

    void Error(std::string_view utf8) override {
        const std::string line = std::string(utf8) + "\n";
#ifdef _WIN32
        WriteText(stderr, STD_ERROR_HANDLE, line);
#else
        std::fwrite(line.data(), 1, line.size(), stderr);
#endif
    }

private:
    StandardOutput output_;
};

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    // The CSV's line ends are written by the export itself; no translation on the way out.
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(Utf8FromWide(argv[i]));
    ProcessConsole console;
    return RunCli(args, console);
}
#else
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ProcessConsole console;
    return RunCli(args, console);
}
#endif
