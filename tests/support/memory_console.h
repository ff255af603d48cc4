// A console for the command-line tool's tests: its output file, printed lines and errors are
// kept in memory; and one command line run in-process against it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "tests/support/memory_output.h"

class MemoryConsole : public CliConsole {
public:
    OutputFile& Output() override { return out; }
    bool Print(std::string_view utf8) override {
        if (printFails) return false;
        printed += utf8;
        return true;
    }
    void Error(std::string_view utf8) override { errors += std::string(utf8) + "\n"; }
    void TextAsUtf8() override { textAsUtf8 = true; }
    MemoryFile out;
    std::string printed;
    std::string errors;
    bool printFails = false;  // as standard output on a full disk
    bool textAsUtf8 = false;
};

struct CliRun {
    int status = -1;
    MemoryConsole console;
};

// Runs `args` (the arguments after the program name, UTF-8) as the tool would.
inline CliRun Zelkor(const std::vector<std::string>& args) {
    CliRun run;
    run.status = RunCli(args, run.console);
    return run;
}
