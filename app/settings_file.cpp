// The settings file's portable reader and writer: every key with its default, each page's section
// and check boxes, and the comma-separated column width and order lists, taken whole or not at all.
#include "app/settings_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pages/page_filter.h"

namespace {

// Turns the key and value texts of a ProfileStore into the structs the main window starts with,
// and back again when it closes. ReadStartSettings gathers the placement, the tab, each page's
// state and the breeding windows' part; WriteSettings goes the other way through the same section
// and key helpers, so both sides agree on names. Pages and boxes count from 1 here, while arrays
// and tabs count from 0, hence the many "- 1". Column lists pass through one shared parser and one
// shared formatter, with IsUsableListText deciding beforehand whether a stored list is parsed at
// all.
constexpr const char kSystemSection[] = "System";
constexpr const char kAbsentList[] = "ERROR";
constexpr int kListCommas = kCatalogueColumnCount - 1;

// The range from '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage
// return, the same blanks as isspace in the "C" locale, but independent of the locale set.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A decimal number as the C library's conversion reads it, reduced modulo 2^32 so that no
// length of digits can overflow: the low 32 bits of the exact number.
std::uint32_t DecimalLowBits(const char* piece, const char* end) {
    while (piece < end && IsBlank(*piece)) ++piece;
    bool negative = false;
    // Steps over one sign and remembers whether it was a minus. A second sign is no digit, so
    // "+-5" gives 0.
    if (piece < end && (*piece == '+' || *piece == '-')) negative = *piece++ == '-';
    std::uint32_t value = 0;
    for (; piece < end && *piece >= '0' && *piece <= '9'; ++piece) {
        // Unsigned arithmetic wraps by definition, where a signed overflow would be undefined:
        // "4294967297" gives 1.
        value = value * 10u + static_cast<std::uint32_t>(*piece - '0');
    }
    // Subtracting from 0 gives the two's complement pattern: "-1" becomes 0xFFFFFFFF, which the
    // callers' casts to a signed type turn back into -1.
    return negative ? 0u - value : value;
}

// Calls `store(index, value)` for each comma-separated value of `text`, at most 53 of them.
// Returns how many there were.
template <class Store>
int ForEachListValue(const char* text, Store store) {
    // The index counts values, not commas, so an empty place moves the later ones forward:
    // "10,,30" stores 10 at index 0 and 30 at index 1, and returns 2.
    int count = 0;
    const char* at = text;
    while (count < kCatalogueColumnCount) {
        while (*at == ',') ++at;
        if (*at == 0) break;
        const char* end = at;
        while (*end != 0 && *end != ',') ++end;
        store(count, DecimalLowBits(at, end));
        ++count;
        // Leaves `at` on the comma or the terminator; the next round skips the one and stops at
        // the other.
        at = end;
    }
    return count;
}

// Appends "%d" or ",%d" while the piece and the terminator fit.
template <class ValueAt>
int FormatList(char* buffer, std::size_t size, ValueAt valueAt) {
    // The zeros also serve as the terminator, since the pieces are copied without one. With a size
    // of 0 nothing is touched and the first piece already fails to fit.
    std::memset(buffer, 0, size);
    std::size_t used = 0;
    for (int i = 0; i < kCatalogueColumnCount; ++i) {
        char piece[16];
        const int length =
            std::snprintf(piece, sizeof piece, i == 0 ? "%d" : ",%d", static_cast<int>(valueAt(i)));
        // The 1 is room for the terminator. With a size of 8 and the values 100, 200 and 300,
        // "100" and ",200" use 7 bytes and fit exactly, while ",300" would need 12, so the text
        // stays "100,200" and 2 is returned.
        if (length < 0 || used + static_cast<std::size_t>(length) + 1 > size) return i;
        std::memcpy(buffer + used, piece, static_cast<std::size_t>(length));
        used += static_cast<std::size_t>(length);
    }
    return kCatalogueColumnCount;
}

void WriteInt(ProfileStore& store, const char* section, const char* key, std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    store.WriteString(section, key, text);
}

}  // namespace

const char* PageSection(int page) {
    static const char* const sections[] = {"Tab1", "Tab2", "Tab3", "Tab4"};
    return (page >= 1 && page <= kPageCount) ? sections[page - 1] : "";
}

const char* PageWidthKey(int page) {
    static const char* const keys[] = {"Tab1HW", "Tab2HW", "Tab3HW", "Tab4HW"};
    return (page >= 1 && page <= kPageCount) ? keys[page - 1] : "";
}

const char* PageOrderKey(int page) {
    static const char* const keys[] = {"Tab1HO", "Tab2HO", "Tab3HO", "Tab4HO"};
    return (page >= 1 && page <= kPageCount) ? keys[page - 1] : "";
}

// The keys and which page has which box are the page filter's.
const char* CheckBoxKey(int box) {
    if (box < 1 || box > kCheckBoxCount) return "";
    // Box numbers map onto consecutive control ids, box 1 being kFirstFilterBoxId.
    const char* key = FilterBoxKey(kFirstFilterBoxId + box - 1);
    return key != nullptr ? key : "";
}

bool PageHasCheckBox(int page, int box) {
    if (page < 1 || page > kPageCount || box < 1 || box > kCheckBoxCount) return false;
    // The box must exist for the page's category; WriteSettings and ReadCheckBox both ask here, so
    // a box that is never read is never written either.
    const PageKind* kind = PageKindOfTab(page - 1);
    return kind != nullptr && FindFilterBox(kind->category, kFirstFilterBoxId + box - 1) != nullptr;
}

WindowPlacementSettings ReadWindowPlacement(ProfileStore& store) {
    WindowPlacementSettings placement;
    placement.left = store.ReadInt(kSystemSection, "Left", 0);
    placement.right = store.ReadInt(kSystemSection, "Right", 0);
    placement.top = store.ReadInt(kSystemSection, "Top", 0);
    placement.bottom = store.ReadInt(kSystemSection, "Bottom", 0);
    placement.maximized = store.ReadInt(kSystemSection, "Max", 0) != 0;
    return placement;
}

std::int32_t ReadSelectedTab(ProfileStore& store) {
    const std::int32_t tab = store.ReadInt(kSystemSection, "Tab", 0);
    // Whatever the file holds, the result is the number of an existing tab.
    return (tab >= 0 && tab < kPageCount) ? tab : 0;
}

std::int32_t ReadFontSize(ProfileStore& store) {
    return store.ReadInt(kSystemSection, "FontSize", kDefaultFontSize);
}

std::int32_t ReadCheckBox(ProfileStore& store, int page, int box) {
    if (!PageHasCheckBox(page, box)) return 0;
    return store.ReadInt(PageSection(page), CheckBoxKey(box), 0);
}

int FormatWidthList(const ColumnTable* table, char* buffer, std::size_t size) {
    if (table == nullptr || buffer == nullptr) return -1;
    return FormatList(buffer, size, [table](int i) { return table->entries[i].width; });
}

int FormatOrderList(const std::int32_t* order, char* buffer, std::size_t size) {
    if (order == nullptr || buffer == nullptr) return -1;
    return FormatList(buffer, size, [order](int i) { return order[i]; });
}

int ParseWidthList(const char* text, ColumnTable* table) {
    if (text == nullptr || table == nullptr) return -1;
    return ForEachListValue(text, [table](int i, std::uint32_t value) {
        // The cast to 16 unsigned bits drops the upper half and the second reads the rest as
        // signed: "70000" gives 4464 and "65535" gives -1.
        table->entries[i].width = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    });
}

int ParseOrderList(const char* text, std::int32_t* order) {
    if (text == nullptr || order == nullptr) return -1;
    return ForEachListValue(
        text, [order](int i, std::uint32_t value) { order[i] = static_cast<std::int32_t>(value); });
}

bool IsUsableListText(const char* text) {
    if (text == nullptr || std::strcmp(text, kAbsentList) == 0) return false;
    int commas = 0;
    // Counts separators, not values: a list with an empty place can have the right number of
    // commas and still yield fewer than 53 values, which is why the parsers return a count.
    for (const char* at = text; *at != 0; ++at) commas += *at == ',';
    return commas == kListCommas;
}

// The two lists are judged separately, so an unusable width list does not cost the page its stored
// order. Both are read through the same buffer, so the widths must be parsed before the second
// read.
int ReadColumnLayout(ProfileStore& store, int page, ColumnTable& table,
                     std::int32_t (&order)[kCatalogueColumnCount]) {
    char text[kListTextSize];
    int widthCount = 0;
    store.ReadString(PageSection(page), PageWidthKey(page), kAbsentList, text, sizeof text);
    if (IsUsableListText(text)) widthCount = ParseWidthList(text, &table);

    // Comes before the parsing, so that the places a short list does not reach hold the catalogue
    // order and not leftovers of the caller's array.
    SetCatalogueOrder(order);
    store.ReadString(PageSection(page), PageOrderKey(page), kAbsentList, text, sizeof text);
    if (IsUsableListText(text)) ParseOrderList(text, order);
    return widthCount;
}

PageStartState ReadPageStartState(ProfileStore& store, int page) {
    PageStartState start;
    start.fontSize = ReadFontSize(store);
    for (int box = 1; box <= kCheckBoxCount; ++box)
        start.checkBoxes[box - 1] = ReadCheckBox(store, page, box);

    // Only the widths the stored list gave are handed on; the page keeps its catalogue's for
    // the rest.
    ColumnTable stored;
    // Needs no initial value: ReadColumnLayout fills every place before it looks at the stored
    // list.
    std::int32_t order[kCatalogueColumnCount];
    start.widthCount = ReadColumnLayout(store, page, stored, order);
    // The count says how many entries of `widths` come from the file; with an unusable list it is
    // 0 and nothing is copied.
    for (int i = 0; i < start.widthCount; ++i) start.widths[i] = stored.entries[i].width;
    std::copy(std::begin(order), std::end(order), start.order.begin());
    return start;
}

StartSettings ReadStartSettings(ProfileStore& store) {
    StartSettings start;
    start.placement = ReadWindowPlacement(store);
    start.tab = ReadSelectedTab(store);
    for (int page = 1; page <= kPageCount; ++page)
        start.pages[page - 1] = ReadPageStartState(store, page);
    start.breeding = ReadBreedingSettings(store);
    return start;
}

void WriteSettings(ProfileStore& store, const SavedSettings& settings) {
    // Unlike the pedigree window's placement, the main window's is written without a test for a
    // zero right edge.
    WriteInt(store, kSystemSection, "Tab", settings.tab);
    WriteInt(store, kSystemSection, "Left", settings.placement.left);
    WriteInt(store, kSystemSection, "Right", settings.placement.right);
    WriteInt(store, kSystemSection, "Top", settings.placement.top);
    WriteInt(store, kSystemSection, "Bottom", settings.placement.bottom);
    store.WriteString(kSystemSection, "Max", settings.placement.maximized ? "1" : "0");

    for (int page = 1; page <= kPageCount; ++page) {
        for (int box = 1; box <= kCheckBoxCount; ++box) {
            // Skipping leaves an entry the file may hold for such a box as it is.
            if (!PageHasCheckBox(page, box)) continue;
            WriteInt(store, PageSection(page), CheckBoxKey(box),
                     settings.pages[page - 1].checkBoxes[box - 1]);
        }
    }
    char text[kListTextSize];
    for (int page = 1; page <= kPageCount; ++page) {
        // The result is negative only for a page whose column table is null; its stored width list
        // then stays in the file. The test also keeps the previous page's text, still in the
        // shared buffer, from being written under this page's key.
        if (FormatWidthList(settings.pages[page - 1].columns, text, sizeof text) < 0) continue;
        store.WriteString(PageSection(page), PageWidthKey(page), text);
    }
    for (int page = 1; page <= kPageCount; ++page) {
        FormatOrderList(settings.pages[page - 1].order, text, sizeof text);
        store.WriteString(PageSection(page), PageOrderKey(page), text);
    }
    WriteBreedingSettings(store, settings.breeding);
}
