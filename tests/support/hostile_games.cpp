// The hostile whole snapshots: the simulated game's memory with a program image of our own whose
// static data points where a search must not get lost, and a map of tiny ranges.
#include "tests/support/hostile_games.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "demo/demo_random.h"
#include "horses/game_tables.h"

namespace {

using namespace game_value;

// Room kept free for the headers at the start of the image; ReplaceImage refuses a game whose
// static data would begin inside it.
constexpr std::uint32_t kHeaders = 0x1000;

// Writes the low byte first, as the game's memory holds its words: 0x00004550 becomes 50 45 00 00.
// Going byte by byte, it needs no alignment.
void PutWord(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Puts a program image in place of the simulated game's, where its image lay: PE32 headers and
// one data section that holds the game's static data (.data and .bss) where it lay and, behind
// it, `hostileBytes` of words, word n of them what `fill(n)` gives.
bool ReplaceImage(WholeGame& game, std::uint32_t hostileBytes,
                  const std::function<std::uint32_t(std::uint32_t word)>& fill) {
    const DemoProcess& p = game.process;
    const auto staticEnd = static_cast<std::uint32_t>(p.staticAddress + p.statics.size());
    const auto bssEnd = static_cast<std::uint32_t>(p.bssAddress + p.bss.size());
    const std::uint32_t start = std::min(p.staticAddress, p.bssAddress);
    // The hostile words start at the next multiple of 16 behind the later of the two data parts;
    // an end of 0x1234 gives 0x1240.
    const std::uint32_t hostile = (std::max(staticEnd, bssEnd) + 15) / 16 * 16;
    const std::uint32_t end = hostile + hostileBytes;
    if (start < kDemoImageBase + kHeaders) return false;
    // The game's own image goes: a process holds one.
    for (const ImageRange& range : game.image.ranges) {
        // Must happen before the Map below, which takes the same base address again.
        game.memory.Unmap(range.start, range.end - range.start);
    }
    std::uint8_t* image = game.memory.Map(kDemoImageBase, end - kDemoImageBase);
    if (image == nullptr) return false;
    image[0] = 'M';
    image[1] = 'Z';
    // The word at 0x3C gives the offset of the PE signature. The file header follows the signature
    // at 0x44 and is 20 bytes long, which puts the optional header at 0x58.
    PutWord(image + 0x3C, 0x40);
    PutWord(image + 0x40, 0x00004550);  // "PE\0\0"
    image[0x46] = 1;                    // one section
    image[0x54] = 0xE0;                 // a PE32 optional header
    std::uint8_t* optional = image + 0x58;
    optional[0] = 0x0B;  // magic 0x10B
    optional[1] = 0x01;
    // The size of the whole image, counted from its base with the headers.
    PutWord(optional + 56, end - kDemoImageBase);
    // The section table starts right behind the optional header of 0xE0 bytes. The three words
    // below are the section's size, its offset from the image base and its flags.
    std::uint8_t* section = optional + 0xE0;
    // The one section covers the static data and the hostile words alike, so a search of the data
    // section meets both.
    PutWord(section + 8, end - start);
    PutWord(section + 12, start - kDemoImageBase);
    PutWord(section + 36, 0xC0000040u);  // data: read, write
    // Copied from the process, not from the old image, so a caller that changes statics or bss
    // must do it before this call.
    std::copy(p.statics.begin(), p.statics.end(), image + (p.staticAddress - kDemoImageBase));
    std::copy(p.bss.begin(), p.bss.end(), image + (p.bssAddress - kDemoImageBase));
    // `fill` is called once per word in rising order, so a caller drawing from a seeded random
    // source gets the same image each time.
    for (std::uint32_t at = 0; at + 4 <= hostileBytes; at += 4) {
        PutWord(image + (hostile - kDemoImageBase) + at, fill(at / 4));
    }
    // The image is now a single range; the ranges of the unmapped image must not stay behind.
    game.image.ranges = {{kDemoImageBase, end}};
    return true;
}

}  // namespace

// Returns null when either step fails. The process must be built first, because the memory is laid
// out from it.
std::unique_ptr<WholeGame> BuildWholeGame(const DemoProcessOptions& options) {
    auto game = std::make_unique<WholeGame>();
    if (!BuildDemoProcess(options, game->process) ||
        !WholeDemoMemory(game->process, game->memory, game->image)) {
        return nullptr;
    }
    return game;
}

// Half of the words point at racehorse records and half at ability records, but none at a table's
// start, so a search is drawn to real tables at wrong places.
std::unique_ptr<WholeGame> WordsIntoTablesInterior(std::uint32_t dataBytes) {
    auto game = BuildWholeGame({});
    if (game == nullptr) return nullptr;
    const std::uint32_t* values = game->process.world.values;
    DemoRandom random(5);
    const bool made = ReplaceImage(*game, dataBytes, [&](std::uint32_t word) {
        const bool racehorses = word % 2 == 0;
        // Table numbers count from 1 and the values array from 0, hence the - 1.
        const std::uint32_t table = values[(racehorses ? kRacehorses : kAbilities) - 1];
        const std::uint32_t record = racehorses ? kRacehorseRecordSize : kAbilityRecordSize;
        // Starting at record 1 keeps the table's own address out. Each third word points 4 bytes
        // into its record: word 0 into a racehorse, word 3 into an ability, while words 1 and 2
        // hit the starts of records.
        return table + record * random.Between(1, 3000) + (word % 3 == 0 ? 4 : 0);
    });
    return made ? std::move(game) : nullptr;
}

// Each word leads to some place in the filler, so a search has as many false leads as there are
// words, and none of them ends at a table.
std::unique_ptr<WholeGame> WordsIntoNoise(std::uint32_t dataBytes, std::uint32_t fillerMegabytes) {
    DemoProcessOptions options;
    options.fillerMegabytes = fillerMegabytes;
    auto game = BuildWholeGame(options);
    if (game == nullptr) return nullptr;
    DemoRandom random(6);
    // A megabyte holds 0x40000 words, so two megabytes give 0x80000 places to point at.
    const std::uint32_t fillerWords = fillerMegabytes * (0x100000 / 4);
    const bool made = ReplaceImage(*game, dataBytes, [&](std::uint32_t) {
        return kDemoFillerBase + 4 * random.Below(fillerWords);
    });
    return made ? std::move(game) : nullptr;
}

// Offers two false tables beside the real ones: a racehorse growth table with one record filled,
// and a copy of the sire lines in which no name is blank. Both lie in one allocation, growth
// first.
std::unique_ptr<WholeGame> WithLookAlikeTables() {
    auto game = BuildWholeGame({});
    if (game == nullptr) return nullptr;
    const std::uint32_t* values = game->process.world.values;
    constexpr std::uint32_t kLookAlikes = 0x38000000;
    constexpr std::uint32_t kGrowthBytes = kRacehorseGrowthRecordSize * kRacehorseGrowthCapacity;
    constexpr std::uint32_t kLinesBytes = kSireLineRecordSize * 256;
    std::uint8_t* growth = game->memory.Map(kLookAlikes, kGrowthBytes + kLinesBytes);
    if (growth == nullptr) return nullptr;
    std::vector<std::uint8_t> real(kGrowthBytes);
    if (!game->memory.Read(values[kRacehorseGrowth - 1], real.data(), kGrowthBytes)) return nullptr;
    // Takes the first growth record that is not all zero and puts it in slot 0 of the look-alike,
    // so its one filled record is a genuine one.
    for (std::uint32_t at = 0; at < kGrowthBytes; at += kRacehorseGrowthRecordSize) {
        if (std::any_of(real.begin() + at, real.begin() + at + kRacehorseGrowthRecordSize,
                        [](std::uint8_t b) { return b != 0; })) {
            std::copy_n(real.begin() + at, kRacehorseGrowthRecordSize, growth);
            break;
        }
    }
    std::uint8_t* lines = growth + kGrowthBytes;
    // Copies the real sire lines first; the loop below then changes the copy only.
    if (!game->memory.Read(values[kSireLines - 1], lines, kLinesBytes)) return nullptr;
    for (std::uint32_t at = 0; at < kLinesBytes; at += kSireLineRecordSize) {
        std::uint8_t* name = lines + at + kSireLineNameOffset;
        if (name[0] == 0) std::copy_n("\x0B\x2A\x15", 3, name);  // a katakana name
    }
    // The first two words point at the look-alikes and the remaining 62 are zero.
    const bool made = ReplaceImage(*game, 0x100, [&](std::uint32_t word) -> std::uint32_t {
        if (word == 0) return kLookAlikes;
        if (word == 1) return kLookAlikes + kGrowthBytes;
        return 0;
    });
    return made ? std::move(game) : nullptr;
}

// Moves the families and the abilities to unusual places inside their allocations and adds noise
// and a repeated small table as decoys. The moves patch the process's static data, so ReplaceImage
// has to come last to carry the new pointers into the image.
std::unique_ptr<WholeGame> WithLayoutLookAlikes() {
    auto game = BuildWholeGame({});
    if (game == nullptr) return nullptr;
    DemoProcess& p = game->process;
    std::uint32_t* values = p.world.values;
    // Moves the table of `key` (`bytes` long) to `to`, and points every static word that held
    // its address there, as a game's pointers follow a table it moves (the memory it left keeps
    // its old contents, as a freed block does).
    const auto move = [&](int key, std::uint32_t bytes, std::uint8_t* to, std::uint32_t at) {
        // Read before the entry is overwritten below, because the scan needs the old address to
        // find the pointers.
        const std::uint32_t old = values[key - 1];
        if (!game->memory.Read(old, to, bytes)) return false;
        for (std::vector<std::uint8_t>* part : {&p.statics, &p.bss}) {
            // Looks at whole words at multiples of 4 only, the way pointers lie in static data.
            for (std::size_t w = 0; w + 4 <= part->size(); w += 4) {
                std::uint32_t word = 0;
                std::memcpy(&word, part->data() + w, 4);
                if (word == old) PutWord(part->data() + w, at);
            }
        }
        // The values are what the found addresses can be checked against, so they have to follow
        // the table.
        values[key - 1] = at;
        return true;
    };
    DemoRandom random(9);
    // The families with their count before them.
    constexpr std::uint32_t kFamilies = 0x39000000;
    constexpr std::uint32_t kFamilyBytes = kFemaleFamilyRecordSize * kFemaleFamilyCapacity;
    std::uint8_t* families = game->memory.Map(kFamilies, 4 + kFamilyBytes);
    if (families == nullptr || !move(kFemaleFamilies, kFamilyBytes, families + 4, kFamilies + 4))
        return nullptr;
    // The count fills the 4 bytes before the first record. The decoy word points at this count,
    // while the game's own pointers lead to the records 4 bytes later.
    PutWord(families, kFemaleFamilyCapacity);
    // The abilities 0x20 into an allocation of their own; noise as long, inside another block.
    constexpr std::uint32_t kAbilities = 0x3A000000, kNoise = 0x3B001238;
    // The local kAbilities is an address and hides the table number of that name, which is why the
    // move below writes game_value::kAbilities.
    constexpr std::uint32_t kAbilityBytes = kAbilityRecordSize * 32768;
    std::uint8_t* abilities = game->memory.Map(kAbilities, 0x20 + kAbilityBytes);
    std::uint8_t* noise = game->memory.Map(kNoise, kAbilityBytes);
    if (abilities == nullptr || noise == nullptr ||
        !move(game_value::kAbilities, kAbilityBytes, abilities + 0x20, kAbilities + 0x20))
        return nullptr;
    for (std::uint32_t at = 0; at < kAbilityBytes; at += 4) PutWord(noise + at, random.Next());
    // Sixteen of the historical horses' pedigrees over and over, as no historical horses are.
    constexpr std::uint32_t kSmall = 0x3C000000;
    constexpr std::uint32_t kSmallBytes = 2 * kHistoricalCapacity;
    std::uint8_t* small = game->memory.Map(kSmall, kSmallBytes);
    std::vector<std::uint8_t> historical(kSmallBytes);
    if (small == nullptr ||
        !game->memory.Read(values[kHistoricalHorses - 1], historical.data(), kSmallBytes))
        return nullptr;
    std::vector<std::uint32_t> named;
    // Collects the byte offsets of the first 16 entries that are not zero, at two bytes an entry.
    for (std::uint32_t at = 0; at < kSmallBytes && named.size() < 16; at += 2) {
        if (historical[at] != 0 || historical[at + 1] != 0) named.push_back(at);
    }
    // An empty list would make the remainder below a division by zero.
    if (named.empty()) return nullptr;
    for (std::uint32_t at = 0, n = 0; at < kSmallBytes; at += 2, ++n) {
        // Goes round the collected entries: with 16 of them, entry 16 repeats entry 0 and entry 17
        // entry 1.
        std::copy_n(historical.begin() + named[n % named.size()], 2, small + at);
    }
    const std::uint32_t decoys[] = {kFamilies, kNoise, kSmall};
    const bool made = ReplaceImage(*game, 0x100, [&](std::uint32_t word) -> std::uint32_t {
        return word < std::size(decoys) ? decoys[word] : 0;
    });
    return made ? std::move(game) : nullptr;
}

// Makes the real abilities look worse by blanking records that young horses point at, and then
// offers noise in which no record is blank. A search that merely prefers the table with fewer
// blanks would choose the noise.
std::unique_ptr<WholeGame> WithNoiseWhereTheAbilitiesLead() {
    auto game = BuildWholeGame({});
    if (game == nullptr) return nullptr;
    const std::uint32_t* values = game->process.world.values;
    // A few ability records that young horses lead to are blank, as a game keeps some.
    const GameTable& young = *TableOfGameValue(kYoungHorses);
    const GameTable& abilities = *TableOfGameValue(kAbilities);
    std::vector<std::uint8_t> record(young.recordSize);
    std::uint32_t blanked = 0;
    for (std::uint32_t i = 0; i < young.capacity && blanked < 4; ++i) {
        if (!game->memory.Read(values[kYoungHorses - 1] + i * young.recordSize, record.data(),
                               record.size()))
            return nullptr;
        const std::uint32_t ability =
            DecodeYoungHorseRecord(
                *reinterpret_cast<const std::uint8_t(*)[kYoungHorseRecordSize]>(record.data()))
                .abilityIndex;
        // Skips empty slots and horses without an ability, as neither leads to a record that could
        // be blanked.
        if (std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; }) ||
            ability == kEmptyAbilityIndex)
            continue;
        std::uint8_t* led = game->memory.Bytes(
            values[kAbilities - 1] + ability * abilities.recordSize, abilities.recordSize);
        if (led == nullptr) return nullptr;
        std::fill_n(led, abilities.recordSize, std::uint8_t{0});
        // Counts horses, not records, so two horses sharing an ability use up two of the four.
        ++blanked;
    }
    // Memory of the table's size without a zero record, which no allocation of its own holds.
    constexpr std::uint32_t kNoise = 0x3D001238;
    const std::uint32_t bytes = abilities.recordSize * abilities.capacity;
    std::uint8_t* noise = game->memory.Map(kNoise, bytes);
    if (noise == nullptr) return nullptr;
    DemoRandom random(11);
    // The lowest bit is set in each word, so no word is zero and no record can be all zeros.
    for (std::uint32_t at = 0; at < bytes; at += 4) PutWord(noise + at, random.Next() | 1u);
    const bool made = ReplaceImage(
        *game, 0x100, [&](std::uint32_t word) -> std::uint32_t { return word == 0 ? kNoise : 0; });
    return made ? std::move(game) : nullptr;
}

namespace {

// The simulated game with the `shift` bytes before the table of `key` overwritten word by word
// with `word(random)`, and a static word pointing at their start.
std::unique_ptr<WholeGame> WithAnObjectBefore(int key, std::uint32_t shift, std::uint32_t seed,
                                              std::uint32_t (*word)(DemoRandom&)) {
    auto game = BuildWholeGame({});
    if (game == nullptr) return nullptr;
    // The address a search is offered lies `shift` bytes before the real table, so the table's own
    // bytes appear there at a later offset.
    const std::uint32_t view = game->process.world.values[key - 1] - shift;
    std::uint8_t* before = game->memory.Bytes(view, shift);
    if (before == nullptr) return nullptr;
    DemoRandom random(seed);
    // Writes whole words, so `shift` must be a multiple of 4; a shift of 6 would run 2 bytes into
    // the table itself.
    for (std::uint32_t at = 0; at < shift; at += 4) PutWord(before + at, word(random));
    const bool made = ReplaceImage(
        *game, 0x100, [&](std::uint32_t w) -> std::uint32_t { return w == 0 ? view : 0; });
    return made ? std::move(game) : nullptr;
}

}  // namespace

// The shift is a whole number of records, so record 26 as seen from the offered address is record
// 0 of the real table and the later records line up as well.
std::unique_ptr<WholeGame> WithSmallNumbersBeforeTheYoungHorses() {
    return WithAnObjectBefore(kYoungHorses, 26 * kYoungHorseRecordSize, 12,
                              [](DemoRandom& random) { return random.Below(1000); });
}

std::unique_ptr<WholeGame> WithAnObjectBeforeTheRacehorseGrowth() {
    // Six whole records of mixed words: some are addresses in the filler, as an object's pointers
    // would be, and the others small numbers.
    return WithAnObjectBefore(
        kRacehorseGrowth, 6 * kRacehorseGrowthRecordSize, 14, [](DemoRandom& random) {
            return random.Below(2) == 0 ? kDemoFillerBase + 4 * random.Below(0x100000)
                                        : random.Below(100);
        });
}

std::unique_ptr<WholeGame> WithAnObjectBeforeTheFreePieces() {
    // Mostly zeros with a small number in about one word of four, over 332 bytes, which is 83
    // words.
    return WithAnObjectBefore(kFreeNamePieces, 332, 16, [](DemoRandom& random) {
        return random.Below(4) == 0 ? random.Below(200) : 0;
    });
}

// The pointer leads 0x20 bytes into a block of noise, to 0x3E000020, with a megabyte behind it.
// The block's start is noise too, so nothing there marks where a table would begin.
std::unique_ptr<WholeGame> WithNoiseInALargerAllocation() {
    auto game = BuildWholeGame({});
    if (game == nullptr) return nullptr;
    constexpr std::uint32_t kAllocation = 0x3E000000, kHeader = 0x20, kBytes = 0x100000;
    std::uint8_t* noise = game->memory.Map(kAllocation, kHeader + kBytes);
    if (noise == nullptr) return nullptr;
    DemoRandom random(15);
    for (std::uint32_t at = 0; at < kHeader + kBytes; at += 4) {
        PutWord(noise + at, random.Next() | 1u);
    }
    const bool made = ReplaceImage(*game, 0x100, [&](std::uint32_t word) -> std::uint32_t {
        return word == 0 ? kAllocation + kHeader : 0;
    });
    return made ? std::move(game) : nullptr;
}

// The noise starts at 0x00040000, that is 256 KB, far below the image and the other blocks, and is
// as large as the ability table with 8 bytes before it. The static word points behind those 8
// bytes, at 0x00040008.
std::unique_ptr<WholeGame> WithASystemHeapInTheFirstMegabyte() {
    auto game = BuildWholeGame({});
    if (game == nullptr) return nullptr;
    constexpr std::uint32_t kSystemHeap = 0x00040000, kHeader = 8;
    const GameTable& abilities = *TableOfGameValue(kAbilities);
    const std::uint32_t bytes = kHeader + abilities.recordSize * abilities.capacity;
    std::uint8_t* heap = game->memory.Map(kSystemHeap, bytes);
    if (heap == nullptr) return nullptr;
    DemoRandom random(13);
    for (std::uint32_t at = 0; at < bytes; at += 4) PutWord(heap + at, random.Next() | 1u);
    const bool made = ReplaceImage(*game, 0x100, [&](std::uint32_t word) -> std::uint32_t {
        return word == 0 ? kSystemHeap + kHeader : 0;
    });
    return made ? std::move(game) : nullptr;
}

// Builds no demo process, so only the memory and the image ranges are filled and `process` keeps
// its defaults.
std::unique_ptr<WholeGame> ManyTinyRanges(std::uint32_t count) {
    auto game = std::make_unique<WholeGame>();
    for (std::uint32_t n = 0; n < count; ++n) {
        // A range is one byte long and the next starts 16 bytes on, so the 15 bytes between them
        // keep neighbours from joining into one.
        const std::uint32_t at = kDemoImageBase + 16 * n;
        if (game->memory.Map(at, 1) == nullptr) return nullptr;
        game->image.ranges.push_back({at, at + 1});
    }
    // Set by hand because WholeDemoMemory, which is handed the image elsewhere, does not run here.
    game->image.whole = true;
    return game;
}
