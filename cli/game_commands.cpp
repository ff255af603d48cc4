// The game commands: they read the running game (Windows), the simulated game's world or a
// snapshot, and print a report or save a snapshot.
#include "cli/game_commands.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "base/text.h"
#include "cli/console_output.h"
#include "cli/options.h"
#include "cli/snapshot_file.h"
#include "demo/demo_process.h"
#include "demo/world.h"
#include "gamelink/address_file.h"
#include "gamelink/game_link.h"
#include "gamelink/memory_map.h"
#include "gamelink/snapshot.h"
#include "gamelink/snapshot_capture.h"
#include "horses/data_check/data_check.h"
#include "horses/game_tables.h"
#include "presentation/data_check_text.h"

#ifdef _WIN32
#include "cli/live_game.h"
#endif

namespace cli {
namespace {

// Says why a snapshot could not be captured or saved; returns kExitFailure.
int SnapshotFailed(const std::string& file, SnapshotStatus status, CliConsole& console) {
    console.Error("zelkor: " + file + ": " + SnapshotStatusText(status));
    return kExitFailure;
}

// What a saved snapshot holds, as the reports say it: "N regions, B bytes".
std::string SnapshotSize(const ImageMemory& memory) {
    // The sum is 64 bits wide, so it does not wrap at 4 GiB where std::size_t has only 32 bits.
    std::uint64_t bytes = 0;
    for (const ImageMemory::Region& region : memory.Regions()) bytes += region.bytes.size();
    return std::to_string(memory.Regions().size()) + " regions, " + std::to_string(bytes) +
           " bytes";
}

// Captures what a refresh of any category can read through the open game link, and saves it.
int CaptureAndSave(GameMemory& memory, const std::uint32_t (&addresses)[kGameValueCount],
                   const std::string& file, CliConsole& console) {
    // Needs the global gameLink already open: DemoSnapshot gets there through OpenGameOn, Snapshot
    // through OpenLiveGame. The link's values locate the tables, while `addresses` gives the
    // places of the value words and is stored with the snapshot.
    ImageMemory image;
    SnapshotStatus status = CaptureRanges(memory, GameSnapshotRanges(addresses, gameLink), image);
    // Closed before the status is looked at, so a failed capture closes the link too. `memory`
    // must not be used after this, since for the running game it is the link's own process object;
    // saving works from the copy in `image`.
    CloseGame();
    // Nothing is saved after a failed capture, and `status` then still holds the capture's failure
    // for the one error line below.
    if (status == SnapshotStatus::Ok) status = SaveSnapshot(PathOf(file), image, addresses);
    if (status != SnapshotStatus::Ok) return SnapshotFailed(file, status, console);
    return PrintReport(console, file + ": " + SnapshotSize(image) + " of game memory\n",
                       kExitSuccess);
}

#ifdef _WIN32
// Without Zelkor.dat nothing can be read: says so, and how to make one, instead of the read
// failure that a refresh reports. True when the file is there.
bool AddressFileThere(CliConsole& console) {
    if (AddressFileOfThisProgramExists()) return true;
    console.Error("zelkor: " + Utf8FromWide(AddressFileOfThisProgram()) + ": " +
                  Cp932ToUtf8("Zelkor.datがありません。ゲームを動かしたまま zelkor-cli locate -o "
                              "Zelkor.dat を実行すると、ゲームのメモリから探して作れます。"));
    return false;
}
#endif

}  // namespace

namespace {

// Writes the whole memory of the simulated game of `seed`: its image, static words, tables and
// traps, as a whole snapshot of the running WP8.EXE would hold them.
int SaveWholeDemo(std::uint32_t seed, const std::string& file, CliConsole& console) {
    DemoProcessOptions options;
    options.seed = seed;
    auto process = std::make_unique<DemoProcess>();
    ImageMemory memory;
    SnapshotImage image;
    // The order counts: WholeDemoMemory reads the process only once BuildDemoProcess has
    // succeeded, and then fills both `memory` and `image`.
    if (!BuildDemoProcess(options, *process) || !WholeDemoMemory(*process, memory, image)) {
        console.Error("zelkor: the demo game cannot be built");
        return kExitFailure;
    }
    // The last argument is what sets this apart from the save in CaptureAndSave: it stores the
    // program image's ranges, which Locate needs in a snapshot.
    const SnapshotStatus status =
        SaveSnapshot(PathOf(file), memory, process->world.addresses, SystemFileSystem(), &image);
    if (status != SnapshotStatus::Ok) return SnapshotFailed(file, status, console);
    return PrintReport(console,
                       file + ": the whole simulated game, " +
                           std::to_string(memory.Regions().size()) + " regions\n",
                       kExitSuccess);
}

#ifdef _WIN32
// Captures all the running game's readable memory and its image's pages, with the addresses of
// the Zelkor.dat beside this program where there is one (zeros where not).
int CaptureWholeGame(const std::string& file, CliConsole& console) {
    // Follows the same pattern as the smaller capture: open, copy the memory, close, then save
    // from the copy. The global gameLink is not used; `game` is this function's own handle to the
    // process.
    GameMemory* game = nullptr;
    GameMemoryMap map;
    const ResultCode code = OpenWholeGame(&game, map);
    if (code != ResultCode::Success) return Fail(console, code);
    std::uint32_t addresses[kGameValueCount] = {};
    // The result is not looked at, because a missing Zelkor.dat is no failure here: a whole
    // snapshot is also what Locate searches to find those words, and it makes no use of the stored
    // addresses.
    ReadAddressFile(addresses);
    ImageMemory memory;
    // This capture passes its own memory limit, as it takes every readable range of the map and
    // not just the tables a refresh reaches.
    SnapshotStatus status = CaptureRanges(*game, map.readable, memory, kWholeSnapshotMaxMemory);
    // The game is closed whether or not the capture worked, and before the file is written, so a
    // slow disk does not keep the process open.
    game->Close();
    SnapshotImage image;
    // Locate refuses a snapshot without this flag, and builds its memory map from the captured
    // memory together with these ranges.
    image.whole = true;
    image.ranges = map.image;
    if (status == SnapshotStatus::Ok) {
        status = SaveSnapshot(PathOf(file), memory, addresses, SystemFileSystem(), &image);
    }
    if (status != SnapshotStatus::Ok) return SnapshotFailed(file, status, console);
    return PrintReport(console, file + ": the whole game, " + SnapshotSize(memory) + "\n",
                       kExitSuccess);
}
#endif

}  // namespace

// Checks the options, then opens the global game link on a simulated world, so that CaptureAndSave
// does the rest exactly as for the running game. It needs no Windows.
int DemoSnapshot(const std::vector<std::string>& args, CliConsole& console) {
    // After this check args[1] exists, is not empty and does not begin with '-', so it is used
    // below without another test. Options start at args[2].
    if (!TakeFileArgument(args, console)) return kExitUsage;
    std::uint32_t seed = kDemoSeed;
    // Kept outside the loop so that TakeValue sees an earlier value and refuses a second --seed. A
    // repeated --whole does no harm.
    std::optional<std::string> seedText;
    bool whole = false;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--whole") {
            whole = true;
            continue;
        }
        if (!IsOption(args[i], "--seed")) {
            console.Error("zelkor: unknown option " + Quoted(args[i]) + " (see zelkor --help)");
            return kExitUsage;
        }
        if (!TakeValue(args, i, "--seed", seedText, console)) return kExitUsage;
        const char* end = seedText->data() + seedText->size();
        // The whole text has to be a number that fits 32 bits. "0x10" stops at the x, so `at` is
        // not `end`; "-1" is no match for an unsigned type; "4294967296" is out of range. All
        // three are refused as a wrong command line.
        const auto [at, error] = std::from_chars(seedText->data(), end, seed);
        if (seedText->empty() || error != std::errc() || at != end) {
            console.Error("zelkor: --seed " + Quoted(*seedText) + ": not a number 0 to 4294967295");
            return kExitUsage;
        }
    }
    // Taken only after all options are read, so --seed counts on either side of --whole. This way
    // never opens the global game link.
    if (whole) return SaveWholeDemo(seed, args[1], console);
    auto world = std::make_unique<DemoWorld>();
    if (!BuildDemoWorld(seed, kDemoBase, *world)) {
        console.Error("zelkor: the demo world cannot be built");
        return kExitFailure;
    }
    // The link reads from world->memory, so `world` has to live until CaptureAndSave has closed
    // the link; it does, being released when this function returns.
    const ResultCode code = OpenGameOn(world->memory, 0, world->addresses);
    if (code != ResultCode::Success) {
        CloseGame();
        return Fail(console, code);
    }
    return CaptureAndSave(world->memory, world->addresses, args[1], console);
}

// The arguments are checked before the split by platform, so a wrong command line gives kExitUsage
// on any system, and only a correct one gets as far as the message that Windows is needed.
int Snapshot(const std::vector<std::string>& args, CliConsole& console) {
    if (!TakeFileArgument(args, console)) return kExitUsage;
    bool whole = false;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] != "--whole") {
            console.Error("zelkor: unknown argument " + Quoted(args[i]) + " (see zelkor --help)");
            return kExitUsage;
        }
        whole = true;
    }
#ifdef _WIN32
    if (whole) return CaptureWholeGame(args[1], console);
    std::uint32_t addresses[kGameValueCount] = {};
    const ResultCode code = OpenLiveGame(addresses);
    if (code != ResultCode::Success) {
        // CloseGame has to bear a second call in a row: OpenLiveGame has already closed the link
        // when it was the address file that could not be read.
        CloseGame();
        return Fail(console, code);
    }
    // gameProcess is valid only between a successful open and CloseGame, which CaptureAndSave
    // calls once it has copied the ranges.
    return CaptureAndSave(*gameLink.gameProcess, addresses, args[1], console);
#else
    (void)whole;
    console.Error("zelkor: snapshot reads the running game and needs Windows");
    return kExitFailure;
#endif
}

int Status(const std::vector<std::string>& args, CliConsole& console) {
    std::optional<std::string> encoding;
    // Options start at args[1], as this command takes no file name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (!IsOption(args[i], "--encoding")) {
            console.Error("zelkor: unknown argument " + Quoted(args[i]) + " (see zelkor --help)");
            return kExitUsage;
        }
        if (!TakeValue(args, i, "--encoding", encoding, console)) return kExitUsage;
    }
    // Has to come before any report is printed, since this is the call that switches the console's
    // text to UTF-8.
    if (!TextEncodingOk(encoding, console)) return kExitUsage;
#ifdef _WIN32
    if (!AddressFileThere(console)) return kExitFailure;
    const ResultCode result = OpenGame();
    if (result != ResultCode::Success) {
        CloseGame();
        return Fail(console, result);
    }
    // Used again for each line of the report. snprintf cuts a longer line short instead of running
    // past the 64 bytes; the longest process line, with a ten-digit number, takes 33 characters.
    char line[64];
    std::snprintf(line, sizeof line, "WinningPost8: process %lu\n",
                  static_cast<unsigned long>(gameLink.gameProcessId));
    std::string text = line;
    // The values are numbered from 1, not 0, both for AddressKey and for GameValue. Each is
    // printed as eight hex digits, so 255 becomes 0x000000FF.
    for (int number = 1; number <= kGameValueCount; ++number) {
        std::snprintf(line, sizeof line, "%s = 0x%08X\n", AddressKey(number),
                      static_cast<unsigned>(GameValue(gameLink, number)));
        text += line;
    }
    // Comes after the loop, which still reads gameLink, and before printing, so that a slow reader
    // of the output does not hold the game open.
    CloseGame();
    return PrintReport(console, text, kExitSuccess);
#else
    console.Error("zelkor: status reads the running game and needs Windows");
    return kExitFailure;
#endif
}

// Checks the values of Zelkor.dat against the running game, or those of a snapshot.
int Check(const std::vector<std::string>& args, CliConsole& console) {
    std::optional<std::string> snapshot, encoding;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (IsOption(args[i], "--snapshot")) {
            if (!TakeValue(args, i, "--snapshot", snapshot, console)) return kExitUsage;
        } else if (IsOption(args[i], "--encoding")) {
            if (!TakeValue(args, i, "--encoding", encoding, console)) return kExitUsage;
        } else {
            console.Error("zelkor: unknown argument " + Quoted(args[i]) + " (see zelkor --help)");
            return kExitUsage;
        }
    }
    if (!TextEncodingOk(encoding, console)) return kExitUsage;
    // "--snapshot=" gives an empty value that still counts as given; without this test it would be
    // loaded as a file name.
    if (snapshot && snapshot->empty()) {
        console.Error("zelkor: --snapshot needs a file name");
        return kExitUsage;
    }
    DataCheckReport report;
    if (snapshot) {
        ImageMemory memory;
        std::uint32_t addresses[kGameValueCount] = {};
        if (!LoadSnapshotFile(*snapshot, memory, addresses, console)) return kExitFailure;
        // Both the memory and the addresses come from the snapshot, so the Zelkor.dat beside the
        // program plays no part in this branch.
        report = CheckGameData(memory, addresses);
    } else {
#ifdef _WIN32
        if (!AddressFileThere(console)) return kExitFailure;
        const ResultCode code = CheckRunningGame(report);
        if (code != ResultCode::Success) return Fail(console, code);
#else
        console.Error("zelkor: " +
                      Cp932ToUtf8("check は動いているゲームを読むため、Windows が要ります。"
                                  "スナップショットを --snapshot FILE で渡してください。"));
        return kExitFailure;
#endif
    }
    // The report text is code page 932, hence the converting print. The exit status carries the
    // verdict: a report that is printed in full still ends in kExitFailure when a value is not
    // fine.
    return PrintCp932Report(console, DataCheckText(report),
                            report.AllFine() ? kExitSuccess : kExitFailure);
}

}  // namespace cli
