// The command line's options: the general readers of options and file arguments, the page
// commands' options with their categories, boxes and sort keys, and the usage text on them.
#include "cli/options.h"

#include <charconv>
#include <iterator>

#include "base/output_file.h"
#include "base/text.h"
#include "cli/console_output.h"
#include "cli/usage_text.h"

namespace cli {
namespace {

// The number is the tab index from which ParsePageOptions finds the page. PageOptions keeps a
// pointer into this table, which stays valid because the table lives as long as the program.
// Messages and the usage text list the names in this order.
constexpr CategoryName kCategories[] = {
    {"young", 0},
    {"racehorses", 1},
    {"stallions", 2},
    {"broodmares", 3},
};

using enum FilterBoxKind;

// Each box option, the page box it stands for, and what the usage text says of it; an option
// without words shares the usage line of the option after it.
struct BoxOption {
    // Compared with the whole argument, so a box option takes no "=value".
    const char* option;
    FilterBoxKind box;
    // Null only where a later entry has words: BoxOptionsUsage would drop a last entry without
    // them.
    const char* words;
};

// clang-format off
constexpr BoxOption kBoxOptions[] = {
    {"--jp",     Japan,         "Japanese horses"},
    {"--us",     America,       "American horses"},
    {"--eu",     Europe,        "European horses"},
    {"--own",    Own,           "the player's own horses"},
    {"--age0",   Age0,          nullptr},
    {"--age1",   Age1,          "ages of young horses"},
    {"--age2",   Age2,          nullptr},
    {"--age3",   Age3,          "ages of racehorses"},
    {"--older",  Older,         "racehorses of 4 and over"},
    {"--se",     SelectedOwner, "young horses of the selected owner"},
    {"--growth", Growth,        "apply the growth the game has in store (young, racehorses)"},
    {"--kana",   Kana,          "foreign horses' names in kana"},
};
// clang-format on

// The usage text on --snapshot, up to the box options.
constexpr char8_t kSnapshotUsage[] =
    u8"\n"
    u8"export reads the running game through Zelkor.dat beside zelkor (Windows), or:\n"
    u8"  --snapshot FILE     a snapshot instead of the running game (any system)\n"
    u8"The page's check boxes (each only where the page has it):\n";

// The usage text on the options of the output, after the box options.
constexpr char8_t kOutputUsage[] =
    u8"Output:\n"
    u8"  --sort KEYS         header clicks in order, comma-separated: each a header text\n"
    u8"                      as the page shows it (馬名, SP, ...) or a list column number\n"
    u8"                      from 0; the same header again reverses the order\n"
    u8"  -o FILE, --output FILE\n"
    u8"                      write to FILE instead of standard output: a file (or the\n"
    u8"                      file a link names) is replaced only once it is fully\n"
    u8"                      written and keeps its permissions; a device or a pipe is\n"
    u8"                      written directly; a name of an open descriptor\n"
    u8"                      (/dev/stdout, /dev/fd/N) is written through it, appending\n"
    u8"                      where it appends; - is standard output\n"
    u8"  --encoding ENC      cp932 (default, the page's own bytes) or utf-8 (with a\n"
    u8"                      byte-order mark)\n";

// Where the words of an option start on its usage line.
constexpr std::size_t kOptionWordsColumn = 22;

// The category names for a message: "young, racehorses, stallions or broodmares".
std::string CategoryList() {
    std::string list;
    for (std::size_t i = 0; i < std::size(kCategories); ++i) {
        // With four names, the second and third get a comma before them (i + 1 is 2 and 3) and the
        // fourth gets " or " (i + 1 is 4).
        if (i > 0) list += i + 1 < std::size(kCategories) ? ", " : " or ";
        list += kCategories[i].name;
    }
    return list;
}

// The usage lines of the box options, each with the caption of its box as the page shows it.
std::string BoxOptionsUsage() {
    // `options` and `captions` gather entries until one has words, and that one writes the line
    // for all of them. So --age0 waits, --age1 follows it, and the line begins "--age0, --age1"
    // with both captions before the words.
    std::string text, options, captions;
    for (const BoxOption& box : kBoxOptions) {
        if (!options.empty()) {
            options += ", ";
            captions += ", ";
        }
        options += box.option;
        captions += FilterBoxCaption(FilterBoxOf(box.box));
        if (box.words == nullptr) continue;
        text += UsageEntry(options, captions + "  " + box.words, kOptionWordsColumn);
        options.clear();
        captions.clear();
    }
    return text;
}

}  // namespace

// Goes through u8string because a path made from plain char text is read in the system's narrow
// encoding, which on Windows need not be UTF-8.
std::filesystem::path PathOf(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The reverse of PathOf. The bytes are copied one by one because u8string() returns char8_t text,
// which does not convert to std::string.
std::string Utf8OfPath(const PathString& path) {
    const std::u8string text = std::filesystem::path(path).u8string();
    return std::string(text.begin(), text.end());
}

// Built by appending: GCC 12 at -O3 (a Release build) takes "'" + std::string(...) for an
// overlapping copy and warns (-Wrestrict), a false alarm that -Werror would make fatal.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

// For "--seed" this accepts "--seed" and "--seed=5" but not "--seeds". The size test keeps the
// index of the '=' inside the text. A short option follows the same rule: "-o=f" matches, "-of"
// does not.
bool IsOption(const std::string& arg, std::string_view name) {
    return arg == name || (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
                           arg[name.size()] == '=');
}

// Call it only for an argument that IsOption accepted with the same `name`, since only the
// character after the name is looked at here. On false the error is already printed and `value` is
// unchanged.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
               std::optional<std::string>& value, CliConsole& console) {
    const std::string& arg = args[i];
    std::string text;
    if (arg.size() > name.size() && arg[name.size()] == '=') {
        // "--seed=" gives an empty text and still succeeds; refusing an empty value is left to the
        // callers.
        text = arg.substr(name.size() + 1);
    } else if (i + 1 < args.size()) {
        // Moves the caller's loop index onto the value, so that the loop's own step goes past it.
        // The value may begin with '-', which is what lets "-o -" name standard output.
        text = args[++i];
    } else {
        console.Error("zelkor: " + std::string(name) + " needs a value");
        return false;
    }
    if (value.has_value()) {
        console.Error("zelkor: " + std::string(name) + " is given twice");
        return false;
    }
    value = std::move(text);
    return true;
}

// args[0], the command's name, has to be there, as the message uses it. A leading '-' is refused
// so that an option given where the file belongs does not become a file name; a file really named
// so can be given as "./-name".
bool TakeFileArgument(const std::vector<std::string>& args, CliConsole& console) {
    if (args.size() < 2 || args[1].empty() || args[1][0] == '-') {
        console.Error("zelkor: " + args[0] + " needs a file name");
        return false;
    }
    return true;
}

// `options` has to come in fresh: a category left from before would hide an unknown name, and a
// value left from before would count as given twice. On false the error is already printed and
// `options` may be partly filled.
bool ParsePageOptions(const std::vector<std::string>& args, std::size_t categoryAt,
                      bool snapshotOption, PageOptions& options, CliConsole& console) {
    if (args.size() <= categoryAt || args[categoryAt].empty() || args[categoryAt][0] == '-') {
        console.Error("zelkor: " + args[0] + " needs a category: " + CategoryList());
        return false;
    }
    const std::string& name = args[categoryAt];
    for (const CategoryName& category : kCategories) {
        if (name == category.name) options.category = &category;
    }
    if (options.category != nullptr) options.page = PageKindOfTab(options.category->tabIndex);
    // A category in the table whose tab has no page is reported in the same way as an unknown
    // name, so after this both pointers can be used freely.
    if (options.category == nullptr || options.page == nullptr) {
        console.Error("zelkor: unknown category " + Quoted(name) + " (" + CategoryList() + ")");
        return false;
    }
    for (std::size_t i = categoryAt + 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const BoxOption* box = nullptr;
        for (const BoxOption& candidate : kBoxOptions) {
            if (arg == candidate.option) box = &candidate;
        }
        if (box != nullptr) {
            // Each box option is known for every category, but it is refused where the page has no
            // box of that kind instead of being passed over in silence.
            const FilterBox* pageBox = FindFilterBoxOfKind(options.page->category, box->box);
            if (pageBox == nullptr) {
                console.Error("zelkor: " + arg + ": the " + options.category->name +
                              " page has no box " +
                              std::string(FilterBoxCaption(FilterBoxOf(box->box))));
                return false;
            }
            // Options only tick boxes, so giving the same one twice changes nothing.
            options.boxes.Set(pageBox->controlId, true);
            continue;
        }
        bool ok = true;
        if (IsOption(arg, "--sort")) {
            ok = TakeValue(args, i, "--sort", options.sort, console);
        } else if (IsOption(arg, "--encoding")) {
            ok = TakeValue(args, i, "--encoding", options.encoding, console);
        } else if (snapshotOption && IsOption(arg, "--snapshot")) {
            // For a command that does not take --snapshot this test fails, and the option ends up
            // as unknown below.
            ok = TakeValue(args, i, "--snapshot", options.snapshot, console);
        } else if (IsOption(arg, "-o") || IsOption(arg, "--output")) {
            // Both spellings fill the same value, so "-o a --output b" is refused as given twice.
            // The name passed on has to be the spelling used, because TakeValue looks for the '='
            // right after it: with "-o" for "--output=f" it would look at the wrong place and take
            // the next argument instead.
            ok = TakeValue(args, i, arg.rfind("--output", 0) == 0 ? "--output" : "-o",
                           options.output, console);
        } else {
            console.Error("zelkor: unknown option " + Quoted(arg) + " (see zelkor --help)");
            return false;
        }
        if (!ok) return false;
    }
    // Checks the value once all options are read and, for utf-8, switches the console's text as
    // well; WriteList relies on the encoding having passed here.
    if (!TextEncodingOk(options.encoding, console)) return false;
    if (options.output && options.output->empty()) {
        console.Error("zelkor: -o needs a file name");
        return false;
    }
    // "-o -" is standard output, as no -o at all.
    if (options.output && *options.output == kStandardOutputName) options.output.reset();
    if (options.snapshot && options.snapshot->empty()) {
        console.Error("zelkor: --snapshot needs a file name");
        return false;
    }
    return true;
}

// Turns each key into a list column and appends it to `clicks` in the order given. On false the
// columns of the keys before the wrong one are already in `clicks`, so the caller must not use
// them.
bool ParseSortKeys(const std::string& keys, const ColumnTable& table, std::int32_t shown,
                   const char* pageName, std::vector<std::int32_t>& clicks, CliConsole& console) {
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = keys.find(',', at);
        const std::string key =
            keys.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        // Catches an empty list and a comma at the start, at the end or doubled. After a last
        // comma `at` equals the size of `keys`, where substr still gives an empty text and does
        // not throw.
        if (key.empty()) {
            console.Error("zelkor: --sort " + Quoted(keys) + ": an empty key");
            return false;
        }
        std::int32_t column = -1;
        // A key of digits alone is always a column number and is never compared with the headers.
        if (key.find_first_not_of("0123456789") == std::string::npos) {
            std::int32_t number = 0;
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
            // With 20 columns shown, "19" is accepted and "20" is not; "99999999999" does not fit
            // 32 bits and is refused through `error`. No lower bound is needed, as a key of digits
            // cannot be negative.
            if (error != std::errc() || end != key.data() + key.size() || number >= shown) {
                console.Error("zelkor: --sort " + Quoted(key) + ": the " + pageName +
                              " page has list columns 0 to " + std::to_string(shown - 1));
                return false;
            }
            column = number;
        } else {
            std::string header;
            // The headers are code page 932, so the key is converted before comparing. A key that
            // cannot be converted matches no header and gets the same message as an unknown name.
            if (Utf8ToCp932(key, header)) {
                // Stops at the first match, so of two shown columns with the same header the left
                // one is taken. A list column without a catalogue entry is passed over.
                for (std::int32_t c = 0; c < shown && column < 0; ++c) {
                    const auto catalogue = CatalogueColumnOf(table, c);
                    if (catalogue && header == table.Entry(*catalogue).header) column = c;
                }
            }
            if (column < 0) {
                console.Error("zelkor: --sort " + Quoted(key) + ": the " + pageName +
                              " page has no column of that name");
                return false;
            }
        }
        // A repeated key is kept, because the second click on a header is what reverses the order.
        clicks.push_back(column);
        if (comma == std::string::npos) return true;
        // For "SP,3" the comma is at 2, so the next key starts at 3; having no comma after it,
        // that key ends the loop above.
        at = comma + 1;
    }
}

std::string PageOptionsUsage() {
    // The order is fixed by the texts: kSnapshotUsage ends with the heading of the check boxes, so
    // the box lines have to follow it directly.
    return "CATEGORY: " + CategoryList() + ".\n" + Utf8(kSnapshotUsage) + BoxOptionsUsage() +
           Utf8(kOutputUsage);
}

}  // namespace cli
