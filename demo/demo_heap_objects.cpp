// The heap objects around the tables. Each array of records draws a layout once (which words
// are zeros, small numbers, flags, texts, indices or pointers) and fills every record by it, so
// that its records look alike as a game's own records of one kind do.
#include "demo/demo_heap_objects.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "demo/world_builder.h"

namespace demo {

namespace {

void Put32(std::uint8_t* at, std::uint32_t value) {
    std::memcpy(at, &value, 4);
}

// clang-format off
// Texts of the game's other records: races, courses, farms, people, messages (code page 932).
const char* const kTexts[] = {
    "皐月賞", "東京優駿", "菊花賞", "桜花賞", "優駿牝馬", "天皇賞（春）", "天皇賞（秋）",
    "有馬記念", "宝塚記念", "ジャパンカップ", "安田記念", "スプリンターズＳ", "高松宮記念",
    "東京", "中山", "京都", "阪神", "札幌", "函館", "福島", "新潟", "中京", "小倉",
    "社台", "日高", "浦河", "新冠", "静内", "調教師", "騎手", "厩舎", "放牧", "入厩",
    "芝", "ダート", "良", "稍重", "重", "不良", "新馬", "未勝利", "オープン", "ＧⅠ",
    "セーブしました。", "データを読み込んでいます…", "種付けの予定を立てます。",
};
// Katakana words that stand in the game's name code in its other records.
const char* const kKana[] = {
    "ゴールデン", "サンデー", "キング", "スター", "ウインド", "ストーム", "ダンス",
    "ロード", "シルバー", "ブルー", "サクラ", "メジロ", "ナリタ", "タイキ",
};
const char* const kAscii[] = {
    "data\\race.dat", "data\\horse.bin", "save\\save01.dat", "sound\\bgm01.ogg",
    "graph\\face%03d.bmp", "WP8.INI", "MS UI Gothic", "Arial", "%d/%d", "%s (%d)",
};
// The record sizes of the game's other arrays: many the same as a table's.
const std::uint32_t kRecordSizes[] = {
    44, 20, 68, 72, 948, 24, 88, 176, 384, 128, 12, 16, 32, 40, 56, 64, 96, 112, 200, 256,
};
// clang-format on

const std::vector<std::string>& Kana() {
    static const std::vector<std::string> encoded = [] {
        std::vector<std::string> out;
        for (const char* k : kKana) out.push_back(GameName(k));
        return out;
    }();
    return encoded;
}

// Writes a text of one of the game's kinds, at most `room` bytes with its terminator.
void PutText(DemoRandom& r, std::uint8_t* at, std::uint32_t room) {
    if (room < 2) return;
    std::string text;
    const std::uint32_t kind = r.Below(4);
    if (kind == 0) text = kTexts[r.Below(std::size(kTexts))];
    if (kind == 1) text = Kana()[r.Below(static_cast<std::uint32_t>(Kana().size()))];
    if (kind == 2) text = kAscii[r.Below(std::size(kAscii))];
    if (kind == 3) {
        // UTF-16: a path or a setting, as the system's functions take them.
        const char* ascii = kAscii[r.Below(std::size(kAscii))];
        for (std::uint32_t i = 0; ascii[i] != 0 && 2 * i + 3 < room; ++i) at[2 * i] = ascii[i];
        return;
    }
    const auto n = std::min<std::size_t>(text.size(), room - 1);
    std::memcpy(at, text.data(), n);
}

// One word's kind in a record layout.
enum class Slot : std::uint8_t { Zero, Small, Flags, Text, Pointer, Index };

struct Layout {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> ranges;
};

Layout DrawLayout(DemoRandom& r, std::uint32_t words) {
    static const std::uint32_t kRanges[] = {2, 4, 16, 100, 128, 1000, 10000, 65536};
    Layout layout;
    for (std::uint32_t w = 0; w < words; ++w) {
        const std::uint32_t p = r.Below(100);
        Slot s = p < 28   ? Slot::Zero
                 : p < 60 ? Slot::Small
                 : p < 70 ? Slot::Flags
                 : p < 84 ? Slot::Text
                 : p < 94 ? Slot::Pointer
                          : Slot::Index;
        layout.slots.push_back(s);
        layout.ranges.push_back(kRanges[r.Below(std::size(kRanges))]);
    }
    return layout;
}

void FillRecords(DemoHeap& heap, DemoRandom& r, std::uint8_t* bytes, std::uint32_t recordSize,
                 std::uint32_t records) {
    const std::uint32_t words = recordSize / 4;
    const Layout layout = DrawLayout(r, words);
    for (std::uint32_t n = 0; n < records; ++n) {
        std::uint8_t* record = bytes + n * recordSize;
        // Some records are unused and stay blank, as in any array a game keeps.
        if (r.Percent(10)) continue;
        for (std::uint32_t w = 0; w < words; ++w) {
            std::uint8_t* at = record + 4 * w;
            switch (layout.slots[w]) {
                case Slot::Zero:
                    break;
                case Slot::Small:
                    Put32(at, r.Below(layout.ranges[w]));
                    break;
                case Slot::Flags:
                    Put32(at, r.Next() & r.Next() & 0xFFFF);
                    break;
                case Slot::Text:
                    if (w + 1 < words && (w == 0 || layout.slots[w - 1] != Slot::Text)) {
                        std::uint32_t room = 4;
                        while (w + room / 4 < words && layout.slots[w + room / 4] == Slot::Text)
                            room += 4;
                        PutText(r, at, room);
                    }
                    break;
                case Slot::Pointer:
                    if (r.Percent(80)) Put32(at, heap.AnyBlock().address);
                    break;
                case Slot::Index:
                    Put32(at, n);
                    break;
            }
        }
        for (std::uint32_t b = words * 4; b < recordSize; ++b) {
            record[b] = static_cast<std::uint8_t>(r.Below(8));
        }
    }
}

// A struct of small numbers, flags and pointers to other objects and into the image.
void FillStruct(DemoHeap& heap, DemoRandom& r, std::uint8_t* bytes, std::uint32_t length,
                const HeapObjectTargets& t) {
    for (std::uint32_t at = 0; at + 4 <= length; at += 4) {
        const std::uint32_t p = r.Below(100);
        std::uint32_t v = 0;
        if (at == 0 && t.codeBytes > 0 && r.Percent(40)) {
            v = t.code + 4 * r.Below(t.codeBytes / 4);  // a table of virtual functions
        } else if (p < 25) {
            v = 0;
        } else if (p < 55) {
            v = r.Below(p < 45 ? 16 : 2000);
        } else if (p < 85) {
            const DemoHeap::Block b = heap.AnyBlock();
            v = b.address + (r.Percent(85) || b.length < 8 ? 0 : 4 * r.Below(b.length / 4));
        } else if (p < 90 && t.staticBytes > 0) {
            v = t.statics + 4 * r.Below(t.staticBytes / 4);
        } else {
            v = r.Next();
        }
        Put32(bytes + at, v);
    }
}

std::uint32_t SmallSize(DemoRandom& r) {
    return 8 * r.Between(2, r.Percent(80) ? 12 : 64);
}

void AddObject(DemoHeap& heap, DemoRandom& r, const HeapObjectTargets& t) {
    const std::uint32_t p = r.Below(100);
    std::uint32_t address = 0;
    if (p < 38) {
        const std::uint32_t length = SmallSize(r);
        if (std::uint8_t* b = heap.Allocate(length, address)) FillStruct(heap, r, b, length, t);
    } else if (p < 54) {
        const std::uint32_t length = 8 * r.Between(1, 10);
        if (std::uint8_t* b = heap.Allocate(length, address)) PutText(r, b, length);
    } else if (p < 62) {
        // A node of a list or a tree: links to other nodes, a text or object, a number.
        if (std::uint8_t* b = heap.Allocate(16, address)) {
            Put32(b, heap.AnyBlock().address);
            Put32(b + 4, r.Percent(50) ? heap.AnyBlock().address : 0);
            Put32(b + 8, heap.AnyBlock().address);
            Put32(b + 12, r.Below(1000));
        }
    } else if (p < 74) {
        const std::uint32_t size = kRecordSizes[r.Below(std::size(kRecordSizes))];
        const std::uint32_t records =
            std::max<std::uint32_t>(2, std::min<std::uint32_t>(r.Between(2, 120), 0x10000 / size));
        const bool spare = r.Percent(30);  // a vector's capacity beyond its records: zeros
        const std::uint32_t used = spare ? records / 2 + 1 : records;
        if (std::uint8_t* b = heap.Allocate(size * records, address, r.Percent(20) ? 8 : 0))
            FillRecords(heap, r, b, size, used);
    } else if (p < 82) {
        const std::uint32_t length = 8 * (r.Percent(80) ? r.Between(8, 128) : r.Between(128, 4096));
        heap.Allocate(length, address);  // calloc'd: zeros
    } else if (p < 92) {
        // Freed: the free list's links, then what the block held before, or zeros.
        const std::uint32_t length = r.Percent(80) ? SmallSize(r) : 8 * r.Between(64, 1024);
        std::uint8_t* b = heap.AllocateFreed(length, address);
        if (b != nullptr && length > 8) {
            if (r.Percent(50)) {
                FillStruct(heap, r, b + 8, length - 8, t);
            } else if (r.Percent(60)) {
                const std::uint32_t size = kRecordSizes[r.Below(std::size(kRecordSizes))];
                FillRecords(heap, r, b + 8, size, (length - 8) / size);
            }
        }
    } else if (p < 99) {
        // A table of small numbers, as 16-bit or 32-bit words.
        const std::uint32_t length = 8 * r.Between(16, 512);
        if (std::uint8_t* b = heap.Allocate(length, address)) {
            const std::uint32_t range = r.Percent(50) ? 100 : 5000;
            const bool half = r.Percent(50);
            for (std::uint32_t at = 0; at + 4 <= length; at += 4) {
                if (half) {
                    const std::uint32_t v = r.Below(range) | r.Below(range) << 16;
                    Put32(b + at, v);
                } else {
                    Put32(b + at, r.Below(range));
                }
            }
        }
    } else {
        // Packed data read from the game's files: bytes without a layout.
        const std::uint32_t length = 8 * r.Between(128, 4096);
        if (std::uint8_t* b = heap.Allocate(length, address)) {
            for (std::uint32_t at = 0; at + 4 <= length; at += 4) Put32(b + at, r.Next());
        }
    }
}

}  // namespace

void FillHeapObjects(DemoHeap& heap, DemoRandom& random, std::uint32_t untilUsed,
                     const HeapObjectTargets& targets) {
    untilUsed = std::min(untilUsed, heap.SegmentBytes() - 0x10000);
    while (heap.Used() < untilUsed) AddObject(heap, random, targets);
}

void AddLargeObjects(DemoHeap& heap, DemoRandom& random, std::uint32_t count) {
    for (std::uint32_t n = 0; n < count; ++n) {
        std::uint32_t address = 0;
        const std::uint32_t length = 0x10000 * random.Between(9, 40);
        std::uint8_t* b = heap.AllocateLarge(length, 0x20, address);
        if (b == nullptr) return;
        if (random.Percent(50)) continue;  // a work buffer not yet used: zeros
        const std::uint32_t size = kRecordSizes[random.Below(std::size(kRecordSizes))];
        FillRecords(heap, random, b, size, length / size / random.Between(1, 3));
    }
}

}  // namespace demo
