// Fuzz target "cli": a whole command line of the command-line tool, run in-process. The input is
// the arguments, separated by NUL bytes. "@snapshot" in an argument stands for the path of a
// snapshot of a small world (made once), "@young" for one that holds only the young horses'
// table whole (loaded in a fraction of the time), "@out" for a file in the scratch folder and
// "@nowhere" for a file in a folder that does not exist, so that exports, their sorts and their
// output files are reached. Every file the tool writes stays in the scratch folder: it is the
// working folder, and a command line that names a path of its own is not run. The tool must answer
// every command line with one of its exit statuses, and with an error line whenever it does not
// succeed.
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/memory_console.h"
#include "tests/support/small_world.h"

namespace {

constexpr std::size_t kMaxArguments = 24;

// Saves the small world, with the tables in `wholeTables` whole, as `name` in the scratch folder.
std::string SaveSmallWorld(const char* name, std::uint32_t wholeTables) {
    DemoWorld world;
    ImageMemory image;
    FuzzCheck(BuildSmallWorld(world) &&
                  CaptureSmallWorld(world, wholeTables, image) == SnapshotStatus::Ok,
              "the small world cannot be captured");
    const std::filesystem::path file = FuzzScratchFolder() / name;
    FuzzCheck(SaveSnapshot(file, image, world.addresses) == SnapshotStatus::Ok,
              "the small world's snapshot cannot be saved");
    return file.string();
}

void ReplaceAll(std::string& text, std::string_view token, const std::string& by) {
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + by.size())) {
        text.replace(at, token.size(), by);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string out = (FuzzScratchFolder() / "out.csv").string();
    const std::string nowhere = (FuzzScratchFolder() / "missing" / "out.csv").string();
    static const bool inScratchFolder = [] {
        std::filesystem::current_path(FuzzScratchFolder());
        return true;
    }();
    (void)inScratchFolder;
    static const std::string everyTable =
        SaveSmallWorld("small.zsnap", kCategoryTables | kGrowthTables);
    static const std::string youngTable =
        SaveSmallWorld("young.zsnap", TableBit(game_value::kYoungHorses) |
                                          TableBit(game_value::kYoungHorseGrowth));
    std::vector<std::string> args;
    const std::string_view all(reinterpret_cast<const char*>(data), data == nullptr ? 0 : size);
    if (all.find_first_of("/\\") != std::string_view::npos) return 0;
    for (std::size_t at = 0; at <= all.size() && args.size() < kMaxArguments;) {
        std::size_t end = all.find('\0', at);
        if (end == std::string_view::npos) end = all.size();
        std::string arg(all.substr(at, end - at));
        ReplaceAll(arg, "@snapshot", everyTable);
        ReplaceAll(arg, "@young", youngTable);
        ReplaceAll(arg, "@out", out);
        ReplaceAll(arg, "@nowhere", nowhere);
        args.push_back(std::move(arg));
        at = end + 1;
    }
    // The demo world is the full-size world of the simulated game: a second or more to build
    // and tens of megabytes to write, whatever the input says.
    if (!args.empty() && args[0] == "demo-snapshot") return 0;

    MemoryConsole console;
    const int status = RunCli(args, console);
    FuzzCheck(status == kExitSuccess || status == kExitFailure || status == kExitUsage,
              "an exit status the tool does not have");
    // A check that finds Zelkor.dat at fault says so in its report, which is its output.
    const bool checkReported =
        status == kExitFailure && args[0] == "check" && !console.printed.empty();
    FuzzCheck(status == kExitSuccess || checkReported || !console.errors.empty(),
              "a failure without an error line");
    FuzzCheck(status != kExitSuccess || console.errors.empty(), "a success with an error line");
    return 0;
}
