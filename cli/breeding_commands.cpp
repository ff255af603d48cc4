// The breeding commands over the running game or a snapshot: the page is refreshed as its window
// refreshes it, the horse is found by the name or the address the page shows, and the lists are
// the windows' own (pages/breeding_lists).
#include "cli/breeding_commands.h"

#include <charconv>
#include <cstdint>

#include "base/text.h"
#include "cli/console_output.h"
#include "cli/options.h"
#include "cli/page_commands.h"
#include "cli/usage_text.h"
#include "pages/breeding_lists.h"
#include "pages/list_export.h"

namespace cli {
namespace {

// The page that lists horses of `category`.
const PageKind* PageOfCategory(HorseCategory category) {
    // Tabs are tried in order and the first page with a matching category wins. The null result
    // matters: Mating turns it into its usage error, so a category without a page must not fall
    // back to some default page.
    for (int tab = 0; tab < kPageKindCount; ++tab) {
        const PageKind* kind = PageKindOfTab(tab);
        if (kind != nullptr && kind->category == category) return kind;
    }
    return nullptr;
}

// The arguments without HORSE (args[2]) and without `flag`, which sets `given`: what
// ParsePageOptions reads, the category first.
std::vector<std::string> WithoutHorse(const std::vector<std::string>& args, const char* flag,
                                      bool& given) {
    // LacksHorse must have passed first, since args[0] to args[2] are taken as present. The loop
    // starts at 3 to skip HORSE: {pedigree, PAGE, HORSE, --crosses, -o, FILE} becomes {pedigree,
    // PAGE, -o, FILE} with `given` set. `given` is never cleared here, so the caller initialises
    // it.
    std::vector<std::string> rest = {args[0], args[1]};
    for (std::size_t i = 3; i < args.size(); ++i) {
        if (flag != nullptr && args[i] == flag) {
            given = true;
        } else {
            rest.push_back(args[i]);
        }
    }
    return rest;
}

// Whether HORSE is missing; prints the error then.
bool LacksHorse(const std::vector<std::string>& args, const char* what, CliConsole& console) {
    // The size test comes first and each emptiness test precedes its [0], so no index runs past
    // the end. A leading '-' counts as an option standing where the page or horse belongs, which
    // makes the horse missing.
    if (args.size() >= 3 && !args[1].empty() && args[1][0] != '-' && !args[2].empty() &&
        args[2][0] != '-') {
        return false;
    }
    console.Error("zelkor: " + args[0] + " needs " + what + " and a horse (see zelkor --help)");
    return true;
}

// A record address as the address column shows it: "0x" and hexadecimal digits.
bool ParseAddress(const std::string& text, std::uint32_t& address) {
    // Requires at least one digit after the prefix. The prefix is checked by hand because
    // from_chars does not accept "0x" even in base 16.
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data() + 2, end, address, 16);
    // Both tests are needed: "0x100000000" overflows 32 bits and sets the error, while "0x12G4"
    // parses 0x12 without error but stops before the end. Text refused here is looked up as a name
    // by FindHorse.
    return error == std::errc() && at == end;
}

// The row of `page` that `horse` (UTF-8) names: the name its 馬名 column shows, or the address its
// 馬アドレス column shows. Null, with the error printed, when no row or several rows have it.
const HorseRow* FindHorse(const PageRows& page, const PageKind& kind, const ColumnTable& table,
                          const std::string& horse, CliConsole& console) {
    std::uint32_t address = 0;
    const bool byAddress = ParseAddress(horse, address);
    std::string name;
    // A name that CP932 cannot express is left empty. The loop below matches nothing against an
    // empty name, so such input ends in the ordinary "no horse" error, and rows with a blank name
    // cell are not picked up either.
    if (!byAddress && !Utf8ToCp932(horse, name)) name.clear();
    const std::int32_t nameColumn = ListColumnOf(table, CatalogueColumn::HorseName);
    // These point into page.rows, and so does the returned row: the caller must keep `page` alive
    // and unchanged while using it.
    std::vector<const HorseRow*> found;
    std::string text;
    for (std::int32_t i = 0; i < page.rowCount; ++i) {
        const HorseRow& row = page.rows[i];
        if (byAddress) {
            if (row.horseAddress == address) found.push_back(&row);
            continue;
        }
        // Names are compared as the cell's displayed text, not as a stored field, so whatever
        // changes the display also changes which name matches.
        RowCellText(row, kind.category, table, nameColumn, text);
        if (!name.empty() && text == name) found.push_back(&row);
    }
    if (found.size() == 1) return found[0];
    const std::string page_name = Cp932ToUtf8(kind.tabText);
    if (found.empty()) {
        console.Error("zelkor: no horse of the " + page_name + " page is " + Quoted(horse));
        return nullptr;
    }
    std::string message = "zelkor: " + std::to_string(found.size()) + " horses of the " +
                          page_name + " page are named " + Quoted(horse) + "; give one's address:";
    const std::int32_t addressColumn = ListColumnOf(table, CatalogueColumn::HorseAddress);
    for (const HorseRow* row : found) {
        RowCellText(*row, kind.category, table, addressColumn, text);
        message += " " + text;
    }
    console.Error(message);
    return nullptr;
}

// The header clicks of --sort on the mating list: header texts or column numbers from 0.
bool ParseMatingSort(const std::string& keys, const MatingList& list, std::vector<int>& clicks,
                     CliConsole& console) {
    // Splits on commas: for "2,0" the first key is "2", `at` becomes 2, and the second key "0"
    // ends the loop. After a trailing comma `at` equals the length, which substr permits, giving
    // one last empty key.
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = keys.find(',', at);
        const std::string key =
            keys.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        int column = -1;
        // Only an all-digit key is read as a number, so a header text starting with a digit still
        // reaches the header lookup. A number too large for int, or not below kMatingColumnCount,
        // ends as -1 and shares the error below.
        if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos) {
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), column);
            if (error != std::errc() || end != key.data() + key.size() ||
                column >= kMatingColumnCount) {
                column = -1;
            }
        } else {
            std::string header;
            if (Utf8ToCp932(key, header)) column = MatingColumnOfHeader(list, header);
        }
        if (column < 0) {
            console.Error("zelkor: --sort " + Quoted(key) +
                          ": the mating list has no such column (its headers, or 0 to " +
                          std::to_string(kMatingColumnCount - 1) + ")");
            return false;
        }
        clicks.push_back(column);
        if (comma == std::string::npos) return true;
        at = comma + 1;
    }
}

}  // namespace

int Pedigree(const std::vector<std::string>& args, CliConsole& console) {
    if (LacksHorse(args, "a page", console)) return kExitUsage;
    bool crosses = false;
    PageOptions options;
    // `crosses` is set while the argument is being built, and --crosses is removed there, so the
    // page option parser does not see it.
    if (!ParsePageOptions(WithoutHorse(args, "--crosses", crosses), 1, true, options, console)) {
        return kExitUsage;
    }
    if (options.sort) {
        console.Error("zelkor: pedigree takes no --sort: its lines stand in their own order");
        return kExitUsage;
    }
    ColumnTable table;
    BuildPageColumns(table, options.page->category);
    ImageMemory snapshot;
    std::uint32_t addresses[kGameValueCount] = {};
    if (!LoadGameSource(options, snapshot, addresses, console)) return kExitFailure;
    PageRows page;
    // A null memory pointer stands for the running game; the snapshot is handed over only when one
    // was asked for.
    if (!ReadPageRows(options.snapshot ? &snapshot : nullptr, addresses, *options.page, table,
                      BuildHorseFilter(options.page->category, options.boxes), page, console)) {
        return kExitFailure;
    }
    const HorseRow* horse = FindHorse(page, *options.page, table, args[2], console);
    // A horse that is not found, or is ambiguous, counts as a wrong command line (2), unlike a
    // failed read of the game (1).
    if (horse == nullptr) return kExitUsage;
    const FiveGenerations generations = PedigreeOfRow(page.pedigrees, *horse);
    if (crosses) {
        const std::vector<Cross> found = FindCrosses(generations);
        CrossListSource list(page.pedigrees, found);
        return WriteList(list, options.output, options.encoding, console);
    }
    PedigreeListSource list(page.pedigrees, generations);
    return WriteList(list, options.output, options.encoding, console);
}

int Mating(const std::vector<std::string>& args, CliConsole& console) {
    if (LacksHorse(args, "broodmares or stallions", console)) return kExitUsage;
    HorseCategory horseCategory{};
    // Any word but these two leaves the value-initialised category, and the page lookups below
    // then decide whether it is refused.
    if (args[1] == "broodmares") horseCategory = BroodmareCategory;
    if (args[1] == "stallions") horseCategory = StallionCategory;
    const PageKind* horsePage = PageOfCategory(horseCategory);
    const PageKind* partnerPage = PageOfCategory(MatingPartnerCategory(horseCategory));
    if (horsePage == nullptr || partnerPage == nullptr) {
        console.Error("zelkor: mating takes broodmares or stallions, not " + Quoted(args[1]));
        return kExitUsage;
    }
    // The boxes are the partner page's: the list holds the partners that page lists.
    bool unused = false;
    std::vector<std::string> rest = WithoutHorse(args, nullptr, unused);
    // The options are parsed as though the partner page had been named: "mating broodmares X" is
    // read like "mating stallions", so its boxes are checked against the stallion page.
    rest[1] = partnerPage->category == StallionCategory ? "stallions" : "broodmares";
    PageOptions options;
    if (!ParsePageOptions(rest, 1, true, options, console)) return kExitUsage;

    ImageMemory snapshot;
    std::uint32_t addresses[kGameValueCount] = {};
    if (!LoadGameSource(options, snapshot, addresses, console)) return kExitFailure;
    GameMemory* game = options.snapshot ? &snapshot : nullptr;
    // The horse is found among its page's whole list, named as the boxes' kana switch says.
    ColumnTable horseTable;
    BuildPageColumns(horseTable, horseCategory);
    PageRows horses;
    // Two filters come from the same boxes: the switches alone here, so a box meant to narrow the
    // partners cannot hide the horse itself, and the full set for the partner page further down.
    const HorseFilter horseFilter =
        BuildHorseFilter(horseCategory, SwitchesOnly(horseCategory, options.boxes));
    if (!ReadPageRows(game, addresses, *horsePage, horseTable, horseFilter, horses, console)) {
        return kExitFailure;
    }
    const HorseRow* horse = FindHorse(horses, *horsePage, horseTable, args[2], console);
    if (horse == nullptr) return kExitUsage;
    // This number comes from the first read but is used with the partners' pedigrees from the
    // second, so it has to denote the same record in both.
    const std::uint32_t horsePedigree = horses.pedigrees.LineageOf(horse->tableIndex).self;

    ColumnTable partnerTable;
    BuildPageColumns(partnerTable, partnerPage->category);
    PageRows partners;
    if (!ReadPageRows(game, addresses, *partnerPage, partnerTable,
                      BuildHorseFilter(partnerPage->category, options.boxes), partners, console)) {
        return kExitFailure;
    }
    MatingList list;
    BuildMatingList(horsePedigree, horseCategory, partners.rows, partners.rowCount,
                    partners.pedigrees, list);
    std::vector<int> clicks;
    // Parsed only now because header texts are looked up in the built list. All keys are checked
    // before any sort runs.
    if (options.sort && !ParseMatingSort(*options.sort, list, clicks, console)) return kExitUsage;
    // Clicks are applied left to right, so the last key is sorted last. Without --sort there are
    // none and the partner page's order stays.
    for (int column : clicks) SortMatingList(list, column);
    MatingListSource source(list);
    return WriteList(source, options.output, options.encoding, console);
}

std::string BreedingUsage() {
    // The counts follow from doubling per generation: 2+4+8+16+32 = 62 for five, 2+4+8 = 14 for
    // three. This text covers both commands but hangs on pedigree's table entry alone, so it is
    // printed once.
    return Utf8(
        u8"pedigree PAGE HORSE and mating broodmares|stallions HORSE: HORSE is a horse's name as\n"
        u8"its page shows it with the boxes given (so --kana applies), or the record address\n"
        u8"its 馬アドレス column shows (0x...); a name that several horses share, or that none\n"
        u8"has, is an error (exit 2), and for a shared name the message lists their addresses.\n"
        u8"pedigree writes the 62 ancestors of five generations, 父, 母, 父父, 父母, 母父, 母母\n"
        u8"and on, each generation from the sire's side down (位置,世代,馬名,系統,因子; an\n"
        u8"unknown ancestor is 不明), or with --crosses the inbreeding crosses strongest first\n"
        u8"(馬名,クロス,血量). mating lists the foal of the horse with every stallion (or\n"
        u8"broodmare) that the other page lists with the boxes given, in that page's order:\n"
        u8"its crosses, the strongest share, how many crosses, and how many of its 14\n"
        u8"ancestors of generations 1 to 3 carry a factor; --sort clicks its headers.\n");
}

}  // namespace cli
