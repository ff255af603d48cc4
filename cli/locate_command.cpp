// The locate command: options, the search on a whole snapshot, the report, and the file written
// with the old one kept beside it.
#include "cli/locate_command.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "base/kept_file.h"
#include "base/text.h"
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

// Puts UTF-8 names into a code page 932 text made around two marks, so that a name outside
// code page 932 reaches the console whole.
std::string WithNames(std::string cp932, const std::string& file, const std::string& kept) {
    std::string text = Cp932ToUtf8(cp932);
    for (const auto& [mark, name] : {std::pair{"\x01", &file}, std::pair{"\x02", &kept}}) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            text.replace(at, 1, *name);
            at += name->size();
        }
    }
    return text;
}

// Writes `text` to `file`, the old file kept first under its first free backup name, and says
// what was written where. False when nothing was written.
bool WriteFound(const std::string& file, const std::string& text, CliConsole& console) {
    const KeptWriteResult written = ::WriteKeepingOld(PathOf(file).c_str(), text);
    const std::string kept = Utf8OfPath(ShownPath(written.keptAs));
    const std::string message =
        WithNames(SavedFileText(written.outcome, "\x01", kept.empty() ? "" : "\x02"), file, kept);
    console.Error("zelkor: " + message);
    return written.outcome == KeptWrite::Written || written.outcome == KeptWrite::Unchanged;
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
            console.Error("zelkor: " + *snapshot + ": " +
                          Cp932ToUtf8("丸ごとのスナップショットではありません（ゲーム本体の範囲が"
                                      "ありません）。snapshot --whole で取ってください。"));
            return kExitFailure;
        }
        map = MemoryMapOf(memory, image);
    } else {
#ifdef _WIN32
        const ResultCode code = OpenWholeGame(&game, map);
        if (code != ResultCode::Success) return Fail(console, code);
#else
        console.Error("zelkor: " +
                      Cp932ToUtf8("locate は動いているゲームを読むため、Windows が要ります。"
                                  "丸ごとのスナップショットを --snapshot FILE で渡してください。"));
        return kExitFailure;
#endif
    }
    const LocateReport report = LocateGameData(*game, map);
    if (!snapshot) game->Close();
    if (report.overBudget) {
        console.Error("zelkor: " + Cp932ToUtf8(kOverBudgetText));
        return kExitFailure;
    }
    const std::string text = LocateText(report, map);
    const int status = report.AllFound() ? kExitSuccess : kExitFailure;
    // "-o -": the file's text goes to standard output once, as it would into a file, and the
    // report to standard error, so that a redirection gets the file alone.
    if (output && *output == kStandardOutputName) {
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            const std::size_t stop = end == std::string::npos ? text.size() : end;
            std::string line = text.substr(at, stop - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            console.Error(Cp932ToUtf8(line));
            at = stop + 1;
        }
        if (!report.AllFound()) {
            console.Error("zelkor: " + Cp932ToUtf8(kNotSavedText));
            return kExitFailure;
        }
        OutputFile& out = console.Output();
        if (!out.Write(text.data(), text.size()) || !out.Finish()) {
            console.Error("zelkor: the output could not be written");
            return kExitFailure;
        }
        return kExitSuccess;
    }
    const int printed = PrintCp932Report(console, text, status);
    // Only a file in which every key was found is written: a guess would look like an answer.
    if (output && !report.AllFound()) {
        console.Error("zelkor: " + *output + ": " + Cp932ToUtf8(kNotSavedText));
        return kExitFailure;
    }
    if (output && !WriteFound(*output, text, console)) return kExitFailure;
    return printed;
}

std::string LocateUsage() {
    return Utf8(
        u8"locate looks for Zelkor.dat's fifteen words in the running game, or in a whole\n"
        u8"snapshot (snapshot --whole), among the static words of the game's program\n"
        u8"image that lead to tables the layout recognises. It prints the file, with a\n"
        u8"report as comment lines: each word, the value it holds and the check's verdict,\n"
        u8"and every candidate where the layout cannot tell several apart (then none is\n"
        u8"chosen and the key stays a comment). -o FILE writes the file when all fifteen\n"
        u8"were found; a file already there is kept under the first free name of FILE.bak,\n"
        u8"FILE.bak2, FILE.bak3, ... (an older backup is never replaced), and a file that\n"
        u8"already holds the same text is left alone. -o - writes the file to standard\n"
        u8"output and the report to standard error. locate exits with 0 only when all\n"
        u8"fifteen are found, each one value, and the check finds them fine.\n");
}

}  // namespace cli
