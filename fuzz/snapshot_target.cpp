// Fuzz target "snapshot": the input is a snapshot file. It is parsed from memory and loaded from
// a file, which must agree (and leave the memory alone on every fault); a snapshot that loads
// writes back to the same bytes, then every page is refreshed from it as `zelkor export
// --snapshot` does, and each page's CSV exported to a file must be the bytes written to memory.
// Last, `zelkor check --snapshot` judges its values: one verdict with its reason per value; and
// of a whole snapshot, the headers of each image range are read for its static data as locate
// reads them, which must lie inside the range, and the search for the fifteen words runs on it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "gamelink/game_link.h"
#include "gamelink/memory_map.h"
#include "gamelink/program_image.h"
#include "gamelink/snapshot.h"
#include "horses/data_check/data_check.h"
#include "horses/horse_row.h"
#include "horses/locate/locate.h"
#include "pages/page_kind.h"
#include "presentation/data_check_text.h"
#include "presentation/locate_text.h"

namespace {

// Every horse, with the pending growth applied where the page has the box.
constexpr HorseFilter kEveryHorseGrown = {kEveryAge, kNoRegionTest, kNoOwnerTest, kGrowthOn,
                                          kKanaOff};
constexpr HorseFilter kEveryBreedingHorse = {kNoAgeBoxes, kNoRegionTest, kNoOwnerTest, kGrowthOff,
                                             kKanaOff};

// What a parse must leave alone when it fails: a memory and addresses that are not empty.
void FillSentinel(ImageMemory& memory, std::uint32_t (&addresses)[kGameValueCount]) {
    memory.Map(0x1000, 16)[0] = 0x5A;
    for (std::uint32_t& address : addresses) address = 0xA5A5A5A5;
}

bool IsSentinel(const ImageMemory& memory, const std::uint32_t (&addresses)[kGameValueCount]) {
    for (std::uint32_t address : addresses) {
        if (address != 0xA5A5A5A5) return false;
    }
    return memory.Regions().size() == 1 && memory.Regions()[0].address == 0x1000 &&
           memory.Regions()[0].bytes.size() == 16 && memory.Regions()[0].bytes[0] == 0x5A;
}

bool SameMemory(const ImageMemory& a, const ImageMemory& b) {
    if (a.Regions().size() != b.Regions().size()) return false;
    for (std::size_t n = 0; n < a.Regions().size(); ++n) {
        if (a.Regions()[n].address != b.Regions()[n].address ||
            a.Regions()[n].bytes != b.Regions()[n].bytes) {
            return false;
        }
    }
    return true;
}

// The search on a whole snapshot: every word it names lies in the program image and holds the
// value found, a key is found with exactly one value, and the file it gives names every key.
void Locate(ImageMemory& memory, const SnapshotImage& image) {
    const GameMemoryMap map = MemoryMapOf(memory, image);
    const LocateReport report = LocateGameData(memory, map);
    for (const LocatedKey& key : report.keys) {
        FuzzCheck((key.outcome == LocateOutcome::Found) == (key.candidates.size() == 1) &&
                      (key.outcome == LocateOutcome::NotFound) == key.candidates.empty(),
                  "a key's outcome and its candidates disagree");
        for (const LocateCandidate& candidate : key.candidates) {
            FuzzCheck(!candidate.words.empty(), "a candidate without a word");
            for (std::uint32_t word : candidate.words) {
                std::uint32_t held = 0;
                FuzzCheck(map.InImage(word) && memory.Read(word, &held, sizeof held) &&
                              held == candidate.value,
                          "a word named by the search is outside the image or holds another value");
            }
        }
    }
    FuzzCheck(!report.AllFound() || (report.checked && report.check.AllFine()),
              "the search reports all found without a passing check");
    const std::string text = LocateText(report, map);
    // A whole snapshot whose image ranges are empty is not searched: the text says so, and
    // gives no file that could be taken for one.
    if (!report.imageKnown) {
        FuzzCheck(text.find("[DATA]") == std::string::npos, "an unsearched snapshot gives a file");
        return;
    }
    for (int key = 1; key <= kGameValueCount; ++key) {
        char name[8];
        std::snprintf(name, sizeof name, "DATA%02d", key);
        FuzzCheck(text.find(std::string("\n") + name + "=") != std::string::npos ||
                      text.find(std::string("\n; ") + name + "=?") != std::string::npos,
                  "the file the search gives leaves out a key");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ImageMemory parsed;
    std::uint32_t parsedAddresses[kGameValueCount];
    FillSentinel(parsed, parsedAddresses);
    SnapshotImage parsedImage;
    const SnapshotStatus parseStatus =
        ParseSnapshot(data, size, parsed, parsedAddresses, &parsedImage);

    const std::filesystem::path file = FuzzScratchFolder() / "input.zsnap";
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        FuzzCheck(out != nullptr, "the scratch file cannot be written");
        if (size > 0) std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    ImageMemory loaded;
    std::uint32_t loadedAddresses[kGameValueCount];
    FillSentinel(loaded, loadedAddresses);
    SnapshotImage loadedImage;
    const SnapshotStatus loadStatus = LoadSnapshot(file, loaded, loadedAddresses, &loadedImage);
    FuzzCheck(parseStatus == loadStatus, "parsing and loading the same bytes disagree");
    if (parseStatus != SnapshotStatus::Ok) {
        FuzzCheck(IsSentinel(parsed, parsedAddresses) && IsSentinel(loaded, loadedAddresses),
                  "a refused snapshot changed the memory or the addresses");
        return 0;
    }
    FuzzCheck(SameMemory(parsed, loaded) &&
                  std::memcmp(parsedAddresses, loadedAddresses, sizeof parsedAddresses) == 0,
              "parsing and loading the same bytes gave different snapshots");
    FuzzCheck(parsedImage.whole == loadedImage.whole &&
                  parsedImage.ranges.size() == loadedImage.ranges.size(),
              "parsing and loading the same bytes gave different image ranges");
    const std::vector<std::uint8_t> written = SnapshotBytes(parsed, parsedAddresses, &parsedImage);
    FuzzCheck(written.size() == size && std::memcmp(written.data(), data, size) == 0,
              "a snapshot does not write back to the bytes it was read from");

    for (const ImageRange& range : parsedImage.ranges) {
        std::vector<ImageRange> sections;
        if (!WritableSections(parsed, range, sections)) continue;
        for (const ImageRange& section : sections) {
            FuzzCheck(section.start >= range.start && section.end <= range.end &&
                          section.start < section.end,
                      "a section of the program image lies outside it");
        }
    }

    const std::function<ResultCode()> open = [&] { return OpenGameOn(parsed, 0, parsedAddresses); };
    const std::filesystem::path csvFile = FuzzScratchFolder() / "page.csv";
    for (int tab = 0; tab < kPageKindCount; ++tab) {
        const HorseCategory category = PageKindOfTab(tab)->category;
        const bool grows = category == YoungHorseCategory || category == RacehorseCategory;
        RunPage(tab, grows ? kEveryHorseGrown : kEveryBreedingHorse, open, {}, {}, &csvFile);
    }

    const DataCheckReport report = CheckGameData(parsed, parsedAddresses);
    for (const DataKeyCheck& check : report.keys) {
        // Only a value, a table or records led to (by the blamed table's own pointers) that
        // cannot be read are unreadable; only the dictionary without a usable count is unjudged.
        const bool unreadable =
            check.problem == DataProblem::ValueUnreadable ||
            check.problem == DataProblem::TableUnreadable ||
            check.problem == DataProblem::FirstRecordUnreadable ||
            (check.problem == DataProblem::UnreadableRecordPointedAt && !check.pointsIntoOther);
        const bool unjudged = check.problem == DataProblem::CountUnusable;
        FuzzCheck(
            (check.verdict == DataVerdict::Unreadable) == unreadable &&
                (check.verdict == DataVerdict::Unjudged) == unjudged &&
                (check.verdict == DataVerdict::Fine) == (check.problem == DataProblem::None) &&
                check.failed <= check.checked,
            "a value's verdict and its reason disagree");
    }
    const std::string text = DataCheckText(report);
    FuzzCheck(std::count(text.begin(), text.end(), '\n') == kGameValueCount + 1,
              "the check's report is not one line per value and a summary");

    if (parsedImage.whole) Locate(parsed, parsedImage);
    return 0;
}
