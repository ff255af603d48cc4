// A console for the command-line tool's tests: its output file, printed lines and errors are
// kept in memory.
#pragma once

#include <string>
#include <string_view>

#include "cli/cli.h"
#include "tests/memory_output.h"

class MemoryConsole : public CliConsole {
public:
    OutputFile& Output() override { return out; }
    void Print(std::string_view utf8) override { printed += utf8; }
    void Error(std::string_view utf8) override { errors += std::string(utf8) + "\n"; }
    MemoryFile out;
    std::string printed;
    std::string errors;
};
