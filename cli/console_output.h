// What the commands write and how: reports and messages for the user, and a list's CSV to a file
// or standard output, each in code page 932 or, when --encoding asks for it, UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/cli.h"
#include "gamelink/result_code.h"
#include "pages/csv_export.h"

namespace cli {

// Why a text of the game's cannot be shown: the C library lacks the code page 932 converter.
inline constexpr char kNoConverterText[] =
    "this system's C library has no converter for code page 932 (iconv CP932)";

// The message of a result code, as UTF-8.
std::string ResultText(ResultCode code);

// Prints the message of `code` as an error line; returns kExitFailure.
int Fail(CliConsole& console, ResultCode code);

// Prints a report; one that could not be written (a full disk, a pipe whose reader has gone)
// fails the command, so that nobody takes a lost report for a good one.
int PrintReport(CliConsole& console, std::string_view utf8, int status);

// A code page 932 report for the console; without the system's converter, an error instead of
// an empty report.
int PrintCp932Report(CliConsole& console, std::string_view cp932, int status);

// Checks --encoding's value, and tells the console when it asks for UTF-8. False, with the
// error printed, for anything but cp932 or utf-8.
bool TextEncodingOk(const std::optional<std::string>& encoding, CliConsole& console);

// Writes `list` as CSV to the file `output` (replaced only once it is fully written) or, without
// one, to standard output, in the `encoding` that TextEncodingOk accepted: code page 932 or UTF-8.
int WriteList(CsvListSource& list, const std::optional<std::string>& output,
              const std::optional<std::string>& encoding, CliConsole& console);

// The usage text on how messages and reports reach the console.
std::string ConsoleOutputUsage();

}  // namespace cli
