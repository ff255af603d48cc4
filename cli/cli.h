// The command-line tool, apart from main: the same lists as the window's pages, read from the
// running game (Windows) or from a snapshot (any system), written as the page's CSV, and the
// commands around them. Its commands and their usage lines are the table in cli.cpp; `zelkor
// --help` prints them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/output_file.h"

// Exit statuses.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // the game, a snapshot or the output failed
constexpr int kExitUsage = 2;    // the command line is wrong

// Where a command writes: the CSV's bytes, plain text for the user, and error lines.
class CliConsole {
public:
    virtual ~CliConsole() = default;
    // Standard output taken as bytes (the CSV when no -o is given).
    virtual OutputFile& Output() = 0;
    // Text for the user on standard output (help, status), UTF-8. False when not all of it
    // could be written (a full disk, a pipe whose reader has gone).
    virtual bool Print(std::string_view utf8) = 0;
    // One line on standard error, UTF-8, without its line end.
    virtual void Error(std::string_view utf8) = 0;
    // The user asked for UTF-8 (--encoding utf-8): text that goes to a file or a pipe rather than
    // a terminal is then written as UTF-8 even where the console's code page is another.
    virtual void TextAsUtf8() {}
};

// Runs one command line; `args` are the arguments after the program name, UTF-8. Returns the
// exit status.
int RunCli(const std::vector<std::string>& args, CliConsole& console);

// The text of --help.
std::string CliUsage();

// The text of --version: the product's name and version on one line.
std::string CliVersion();
