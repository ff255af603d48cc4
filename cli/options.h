// The command line's words: options and their values, file arguments, and what a page command
// takes (its category, the page's boxes, the header clicks of --sort, where and how it writes),
// with the part of the usage text that describes them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "pages/page_filter.h"
#include "pages/page_kind.h"
#include "presentation/column_table.h"

namespace cli {

// A file name given in UTF-8.
std::filesystem::path PathOf(std::string_view utf8);
// A path of the system's as UTF-8 text, for messages.
std::string Utf8OfPath(const PathString& path);

// `text` in single quotes, as the messages name what the user gave.
std::string Quoted(std::string_view text);

// Whether `arg` is option `name`, alone or as "name=VALUE".
bool IsOption(const std::string& arg, std::string_view name);

// Reads the value of option `name`: "--name VALUE" or "--name=VALUE". False, with the error
// printed, when it is missing or given twice.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
               std::optional<std::string>& value, CliConsole& console);

// Whether the command args[0] is followed by a file name. False, with the error printed, when not.
bool TakeFileArgument(const std::vector<std::string>& args, CliConsole& console);

struct CategoryName {
    const char* name;
    int tabIndex;  // the page that shows the category
};

// What a page command's options ask for.
struct PageOptions {
    const CategoryName* category = nullptr;
    const PageKind* page = nullptr;
    FilterBoxStates boxes;
    std::optional<std::string> sort;
    std::optional<std::string> output;
    std::optional<std::string> encoding;
    std::optional<std::string> snapshot;
};

// Reads a page command's category (argument `categoryAt`) and the options after it: the page's
// boxes, --sort, -o, --encoding and, where `snapshotOption` allows it, --snapshot.
bool ParsePageOptions(const std::vector<std::string>& args, std::size_t categoryAt,
                      bool snapshotOption, PageOptions& options, CliConsole& console);

// The list-view columns of the header clicks in `keys`: each a header text as the page shows it
// or a list-view column number, comma-separated.
bool ParseSortKeys(const std::string& keys, const ColumnTable& table, std::int32_t shown,
                   const char* pageName, std::vector<std::int32_t>& clicks, CliConsole& console);

// The usage text on the page commands' options: the categories, --snapshot, the page's boxes
// and the output.
std::string PageOptionsUsage();

}  // namespace cli
