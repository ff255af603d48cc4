// The locate command: options, the search on a whole snapshot, the report, and the file written
// with the old one kept beside it.
#include "cli/locate_command.h"

#include <optional>

#include "base/kept_file.h"
#include "cli/console_output.h"
#include "cli/options.h"
#include "cli/snapshot_file.h"
#include "cli/usage_text.h"
#include "gamelink/game_link.h"
#include "gamelink/memory_map.h"
#include "gamelink/snapshot.h"
#include "horses/locate/locate.h"
#include "presentation/locate_text.h"

namespace cli {
namespace {

// Writes `text` to `file`, an old file kept first as FILE.bak; says what failed.
bool WriteFound(const std::string& file, const std::string& text, CliConsole& console) {
    switch (::WriteKeepingOld(PathOf(file), text)) {
        case KeptWrite::Written:
            return true;
        case KeptWrite::OldNotKept:
            console.Error("zelkor: " + file + ": the file there cannot be kept as " + file +
                          ".bak; nothing was written");
            return false;
        case KeptWrite::NotWritten:
            break;
    }
    console.Error("zelkor: " + file + ": cannot be written");
    return false;
}

}  // namespace

int Locate(const std::vector<std::string>& args, CliConsole& console) {
    std::optional<std::string> snapshot, output, encoding;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (IsOption(args[i], "--snapshot")) {
            if (!TakeValue(args, i, "--snapshot", snapshot, console)) return kExitUsage;
        } else if (IsOption(args[i], "-o")) {
            if (!TakeValue(args, i, "-o", output, console)) return kExitUsage;
        } else if (IsOption(args[i], "--encoding")) {
            if (!TakeValue(args, i, "--encoding", encoding, console)) return kExitUsage;
        } else {
            console.Error("zelkor: unknown argument " + Quoted(args[i]) + " (see zelkor --help)");
            return kExitUsage;
        }
    }
    if (!TextEncodingOk(encoding, console)) return kExitUsage;
    if ((snapshot && snapshot->empty()) || (output && output->empty())) {
        console.Error("zelkor: --snapshot and -o need a file name");
        return kExitUsage;
    }
    ImageMemory memory;
    GameMemory* game = &memory;
    GameMemoryMap map;
    if (snapshot) {
        std::uint32_t addresses[kGameValueCount] = {};
        SnapshotImage image;
        if (!LoadSnapshotFile(*snapshot, memory, addresses, console, &image)) return kExitFailure;
        if (!image.whole) {
            console.Error("zelkor: " + *snapshot +
                          ": not a whole snapshot (it has no ranges of the game's program image)");
            return kExitFailure;
        }
        map = MemoryMapOf(memory, image);
    } else {
#ifdef _WIN32
        const ResultCode code = OpenWholeGame(&game, map);
        if (code != ResultCode::Success) return Fail(console, code);
#else
        console.Error(
            "zelkor: locate reads the running game and needs Windows; give a whole snapshot "
            "with --snapshot FILE");
        return kExitFailure;
#endif
    }
    const LocateReport report = LocateGameData(*game, map);
    if (!snapshot) game->Close();
    if (report.overBudget) {
        console.Error(
            "zelkor: locate: the game's static data holds more words that may lead to tables "
            "than the search can keep in its memory budget; nothing was decided");
        return kExitFailure;
    }
    const std::string text = LocateText(report, map);
    // Only a file in which every key was found is written: a guess would look like an answer.
    if (output && report.AllFound() && !WriteFound(*output, text, console)) {
        return kExitFailure;
    }
    if (output && !report.AllFound()) {
        console.Error("zelkor: " + *output + ": not written, since not every value was found");
    }
    return PrintCp932Report(console, text, report.AllFound() ? kExitSuccess : kExitFailure);
}

std::string LocateUsage() {
    return Utf8(
        u8"locate looks for Zelkor.dat's fifteen words in the running game, or in a whole\n"
        u8"snapshot (snapshot --whole), among the static words of the game's program\n"
        u8"image that lead to tables the layout recognises. It prints the file, with a\n"
        u8"report as comment lines: each word, the value it holds and the check's verdict,\n"
        u8"and every candidate where the layout cannot tell several apart (then none is\n"
        u8"chosen and the key stays a comment). -o FILE writes the file when all fifteen\n"
        u8"were found; a file already there is kept as FILE.bak. locate exits with 0 only\n"
        u8"when all fifteen are found, each one value, and the check finds them fine.\n");
}

}  // namespace cli
