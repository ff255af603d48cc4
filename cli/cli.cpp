// The command-line tool's entry: the table of its commands, from which both the dispatch and the
// usage text come, --help and --version.
#include "cli/cli.h"

#include <cstddef>
#include <exception>
#include <new>

#include "base/version.h"
#include "cli/breeding_commands.h"
#include "cli/console_output.h"
#include "cli/game_commands.h"
#include "cli/locate_command.h"
#include "cli/options.h"
#include "cli/page_commands.h"
#include "cli/usage_text.h"

namespace {

// One command: its name, what runs it, and its entry in the usage text.
struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args, CliConsole& console);
    const char* arguments;   // after the name, on its usage line
    const char* words;       // what it does; a line break continues on the next line
    std::string (*notes)();  // a paragraph of its own after the options, or null
};

constexpr Command kCommands[] = {
    {"export", cli::Export, "CATEGORY [options]", "write the CSV that the category's page exports",
     nullptr},
    {"diff", cli::Diff, "OLD NEW CATEGORY [options]",
     "the category's horses that changed between two\n"
     "snapshots (see below)",
     cli::DiffUsage},
    {"pedigree", cli::Pedigree, "PAGE HORSE [--crosses] [options]",
     "write a listed horse's five generations, or its\n"
     "inbreeding crosses (see below)",
     cli::BreedingUsage},
    {"mating", cli::Mating, "broodmares|stallions HORSE [options]",
     "the crosses of the foal of one broodmare with\n"
     "every stallion, or of one stallion with every\n"
     "broodmare (see below)",
     nullptr},
    {"snapshot", cli::Snapshot, "FILE [--whole]",
     "capture the running game into a snapshot (Windows);\n"
     "--whole: all of its memory, for locate",
     nullptr},
    {"demo-snapshot", cli::DemoSnapshot, "FILE [--seed N] [--whole]",
     "write the simulated game's world as a snapshot\n"
     "(seed 8 by default, as WP8.EXE); --whole: all of\n"
     "the simulated game's memory with its image",
     nullptr},
    {"status", cli::Status, "[--encoding ENC]",
     "find the running game and print the fifteen\n"
     "values Zelkor.dat locates (Windows)",
     nullptr},
    {"check", cli::Check, "[--snapshot FILE] [--encoding ENC]",
     "check that the fifteen values of Zelkor.dat fit\n"
     "the running game (Windows) or a snapshot: where\n"
     "each leads and whether its tables look right",
     nullptr},
    {"locate", cli::Locate, "[--snapshot FILE] [-o FILE] [--encoding ENC]",
     "find Zelkor.dat's fifteen words in the running\n"
     "game (Windows) or a whole snapshot, and print the\n"
     "file (see below)",
     cli::LocateUsage},
};

// Where the words of a command start on its usage line.
constexpr std::size_t kCommandWordsColumn = 37;

std::string CommandEntry(const std::string& command, const char* words) {
    return cli::UsageEntry("zelkor " + command, words, kCommandWordsColumn);
}

}  // namespace

std::string CliUsage() {
    std::string text = "usage: zelkor COMMAND ...\n\n";
    for (const Command& command : kCommands) {
        text += CommandEntry(std::string(command.name) + " " + command.arguments, command.words);
    }
    text += CommandEntry("--help", "this text");
    text += CommandEntry("--version", "the version");
    // Appended piece by piece: GCC 12 at -O3 misreads "\n" + a temporary string as an
    // overlapping copy (-Wrestrict).
    for (std::string (*part)() : {&cli::PageOptionsUsage, &cli::ConsoleOutputUsage}) {
        text += '\n';
        text += part();
    }
    for (const Command& command : kCommands) {
        if (command.notes == nullptr) continue;
        text += '\n';
        text += command.notes();
    }
    text +=
        "\n"
        "Exit status: 0 done, 1 the game, a snapshot or the output failed, 2 a wrong command "
        "line.\n"
        "check exits with 0 only when all fifteen values are fine, 1 otherwise.\n";
    // locate's exit status is in its own paragraph above.
    return text;
}

std::string CliVersion() {
    return ZELKOR_PRODUCT_NAME " " ZELKOR_VERSION_TEXT "\n";
}

int RunCli(const std::vector<std::string>& args, CliConsole& console) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            return cli::PrintReport(console, CliUsage(), kExitSuccess);
        }
    }
    for (const std::string& arg : args) {
        if (arg == "--version") {
            return cli::PrintReport(console, CliVersion(), kExitSuccess);
        }
    }
    if (args.empty()) {
        console.Error("zelkor: no command given (see zelkor --help)");
        return kExitUsage;
    }
    for (const Command& command : kCommands) {
        if (args[0] != command.name) continue;
        // No failure ends the program without a word: memory that runs out, or anything else
        // thrown, is said and exits with 1.
        try {
            return command.run(args, console);
        } catch (const std::bad_alloc&) {
            console.Error("zelkor: " + args[0] + ": not enough memory");
        } catch (const std::exception& e) {
            console.Error("zelkor: " + args[0] + ": " + e.what());
        } catch (...) {
            console.Error("zelkor: " + args[0] + ": failed unexpectedly");
        }
        return kExitFailure;
    }
    console.Error("zelkor: unknown command " + cli::Quoted(args[0]) + " (see zelkor --help)");
    return kExitUsage;
}
