// Fuzz target "settings": the values a user can put into the two INI files. An address value of
// Zelkor.dat is converted as a 32-bit strtol with base 16 would (checked against the C library),
// the two file paths are built from any executable path into any buffer, and a settings file of
// any content is read as the main window and the pages read it: the column order a page hands to
// its list is always one the list can take, and everything written at close reads back the same.
//
// Input: the address value (u8 length, bytes), the executable path (u8 length, bytes) and u16
// buffer size, u8 entry count and the entries of the settings file (u8 key, then its text as
// u16 length and bytes), u8 monitor count and the monitors (four i32 each), u16 list buffer size.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/settings_file.h"
#include "app/window_placement.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "gamelink/address_file.h"
#include "horses/horse_row.h"
#include "presentation/column_table.h"

namespace {

constexpr std::size_t kMaxEntries = 48;
constexpr std::size_t kMaxMonitors = 4;
constexpr std::size_t kMaxValueLength = 700;  // past the 512 bytes the lists are read into
constexpr HorseCategory kPageCategories[kPageCount] = {YoungHorseCategory, RacehorseCategory,
                                                       StallionCategory, BroodmareCategory};

// The settings file in memory. Integers convert as the system's profile reader does (optional
// sign, decimal digits); texts are cut to the reader's buffer.
class MemoryProfile : public ProfileStore {
public:
    std::int32_t ReadInt(const char* section, const char* key, std::int32_t defaultValue) override {
        auto it = values.find({section, key});
        if (it == values.end()) return defaultValue;
        return static_cast<std::int32_t>(std::strtoll(it->second.c_str(), nullptr, 10));
    }
    void ReadString(const char* section, const char* key, const char* defaultValue, char* buffer,
                    std::size_t size) override {
        FuzzCheck(buffer != nullptr && size > 0, "a settings text read into no buffer");
        auto it = values.find({section, key});
        const std::string value = it == values.end() ? defaultValue : it->second;
        const std::size_t length = std::min(value.size(), size - 1);
        std::memcpy(buffer, value.data(), length);
        buffer[length] = 0;
    }
    bool WriteString(const char* section, const char* key, const char* value) override {
        values[{section, key}] = value;
        return true;
    }
    std::map<std::pair<std::string, std::string>, std::string> values;
};

// Every key the program reads or writes, by section.
std::vector<std::pair<std::string, std::string>> SettingsKeys() {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const char* key : {"Tab", "Left", "Right", "Top", "Bottom", "Max", "FontSize"}) {
        keys.emplace_back("System", key);
    }
    for (int page = 1; page <= kPageCount; ++page) {
        for (int box = 1; box <= kCheckBoxCount; ++box) {
            keys.emplace_back(PageSection(page), CheckBoxKey(box));
        }
        keys.emplace_back(PageSection(page), PageWidthKey(page));
        keys.emplace_back(PageSection(page), PageOrderKey(page));
    }
    return keys;
}

// What a 32-bit strtol with base 16 gives for the first 15 characters, with its two overflow
// results read as 0. Fifteen characters cannot overflow 64 bits.
std::uint32_t StrtolAddress(const std::string& text) {
    const std::string cut = text.substr(0, std::min(text.find('\0'), kAddressValueChars));
    long long value = std::strtoll(cut.c_str(), nullptr, 16);
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    const auto result = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    return result == 0x7FFFFFFFu || result == 0x80000000u ? 0 : result;
}

template <class Char>
void CheckAddressFilePath(const std::string& exe, std::size_t capacity) {
    std::basic_string<Char> path;
    for (char c : exe.substr(0, exe.find('\0')))
        path += static_cast<Char>(static_cast<unsigned char>(c));
    std::vector<Char> out(capacity + 1, Char(1));
    const bool built = BuildAddressFilePath(path.c_str(), out.data(), capacity);
    FuzzCheck(out[capacity] == Char(1), "the address file path ran past its buffer");
    if (capacity == 0) return FuzzCheck(!built && out[0] == Char(1), "a path in no buffer");
    const std::basic_string<Char> result(out.data());
    FuzzCheck(result.size() < capacity, "the address file path is not terminated");
    if (!built) return FuzzCheck(result.empty(), "a refused path left text behind");
    static const char kName[] = "Zelkor.dat";
    const std::size_t directory = result.size() - (sizeof kName - 1);
    FuzzCheck(
        result.size() >= sizeof kName && path.compare(0, directory, result, 0, directory) == 0,
        "the address file is not beside the executable");
    for (std::size_t i = 0; i + 1 < sizeof kName; ++i) {
        FuzzCheck(result[directory + i] == Char(kName[i]), "the address file has another name");
    }
}

void CheckSettingsPath(const std::string& exe, std::size_t capacity) {
    const std::string path = exe.substr(0, exe.find('\0'));
    std::vector<char> out(capacity + 1, 1);
    const bool built = BuildSettingsPath(path.c_str(), out.data(), capacity);
    FuzzCheck(out[capacity] == 1, "the settings path ran past its buffer");
    if (capacity == 0) return FuzzCheck(!built && out[0] == 1, "a path in no buffer");
    const std::string result(out.data());
    if (!built) return FuzzCheck(result.empty(), "a refused path left text behind");
    FuzzCheck(result.size() == path.size() && result.size() < capacity &&
                  result.compare(0, path.size() - 3, path, 0, path.size() - 3) == 0 &&
                  result.ends_with("ini"),
              "the settings path is not the executable's with the extension ini");
}

// The order handed to a page's list: its shown columns each once, the rest in the catalogue.
void CheckUsableOrder(const std::int32_t (&order)[kCatalogueColumnCount], std::int32_t shown) {
    bool seen[kCatalogueColumnCount] = {};
    for (int position = 0; position < kCatalogueColumnCount; ++position) {
        const std::int32_t value = order[position];
        FuzzCheck(value >= 0 && value < kCatalogueColumnCount, "an order outside the catalogue");
        if (position >= shown) continue;
        FuzzCheck(value < shown && !seen[value], "an order the list cannot take");
        seen[value] = true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);

    // Zelkor.dat: one value, read into its buffer of 16 characters.
    const std::string value = input.Text(40);
    FuzzCheck(ParseAddressValue(value.c_str()) == StrtolAddress(value),
              "an address value converts otherwise than strtol would");
    const std::string exe = input.Text(255);
    const std::size_t capacity = input.Half() % 300;
    CheckAddressFilePath<char>(exe, capacity);
    CheckAddressFilePath<wchar_t>(exe, capacity);
    CheckSettingsPath(exe, capacity);

    // The settings file as the user left it.
    static const std::vector<std::pair<std::string, std::string>> keys = SettingsKeys();
    MemoryProfile file;
    const std::size_t entries = input.Byte() % (kMaxEntries + 1);
    for (std::size_t n = 0; n < entries; ++n) {
        const auto& key = keys[input.Byte() % keys.size()];
        const std::span<const std::uint8_t> text = input.Bytes(input.Half() % kMaxValueLength);
        std::string textValue(text.begin(), text.end());
        file.values[key] = textValue.substr(0, textValue.find('\0'));
    }
    std::vector<ScreenRect> monitors(input.Byte() % (kMaxMonitors + 1));
    for (ScreenRect& m : monitors) {
        m.left = static_cast<std::int32_t>(input.Word());
        m.top = static_cast<std::int32_t>(input.Word());
        m.right = static_cast<std::int32_t>(input.Word());
        m.bottom = static_cast<std::int32_t>(input.Word());
    }
    const std::size_t listSize = input.Half() % (kListTextSize + 1);

    // Read as the windows read it.
    SavedSettings saved;
    saved.placement = ReadWindowPlacement(file);
    saved.tab = ReadSelectedTab(file);
    FuzzCheck(saved.tab >= 0 && saved.tab < kPageCount, "a tab that does not exist");
    ReadFontSize(file);
    WindowBounds bounds{};
    if (StoredWindowBounds(saved.placement, monitors, &bounds)) {
        FuzzCheck(bounds.width > 0 && bounds.height > 0, "a stored window without area");
        FuzzCheck(bounds.x == saved.placement.left && bounds.y == saved.placement.top,
                  "a stored window moved");
    }
    ColumnTable tables[kPageCount];
    for (int page = 1; page <= kPageCount; ++page) {
        PageSettings& settings = saved.pages[page - 1];
        for (int box = 1; box <= kCheckBoxCount; ++box) {
            settings.checkBoxes[box - 1] = ReadCheckBox(file, page, box);
            FuzzCheck(PageHasCheckBox(page, box) || settings.checkBoxes[box - 1] == 0,
                      "a box the page does not have is set");
        }
        ColumnTable& table = tables[page - 1];
        SetUpColumnTable(table, kPageCategories[page - 1]);
        ReadColumnLayout(file, page, table, settings.order);
        const std::int32_t shown = InsertColumns(table, kPageCategories[page - 1], settings.order);
        CheckUsableOrder(settings.order, shown);
        settings.columns = &table;

        // A list formatted into a buffer of any size holds whole values that read back.
        std::vector<char> text(listSize + 1, 1);
        const int widths = FormatWidthList(&table, text.data(), listSize);
        FuzzCheck(text[listSize] == 1, "a width list ran past its buffer");
        if (listSize > 0) {
            FuzzCheck(std::strlen(text.data()) < listSize, "a width list is not terminated");
            ColumnTable parsed;
            SetUpColumnTable(parsed, kPageCategories[page - 1]);
            FuzzCheck(ParseWidthList(text.data(), &parsed) == widths, "a width list lost values");
            for (int i = 0; i < widths; ++i) {
                FuzzCheck(parsed.entries[i].width == table.entries[i].width,
                          "a width reads back otherwise");
            }
        }
        const int orders = FormatOrderList(settings.order, text.data(), listSize);
        FuzzCheck(text[listSize] == 1, "an order list ran past its buffer");
        if (listSize > 0) {
            std::int32_t parsed[kCatalogueColumnCount] = {};
            FuzzCheck(ParseOrderList(text.data(), parsed) == orders, "an order list lost values");
            FuzzCheck(std::memcmp(parsed, settings.order, sizeof(std::int32_t) * orders) == 0,
                      "an order reads back otherwise");
        }
    }

    // Written at close and read at the next start: the same settings.
    MemoryProfile written;
    WriteSettings(written, saved);
    const WindowPlacementSettings placement = ReadWindowPlacement(written);
    FuzzCheck(placement.left == saved.placement.left && placement.right == saved.placement.right &&
                  placement.top == saved.placement.top &&
                  placement.bottom == saved.placement.bottom &&
                  placement.maximized == saved.placement.maximized,
              "the window placement reads back otherwise");
    FuzzCheck(ReadSelectedTab(written) == saved.tab, "the tab reads back otherwise");
    for (int page = 1; page <= kPageCount; ++page) {
        const PageSettings& settings = saved.pages[page - 1];
        for (int box = 1; box <= kCheckBoxCount; ++box) {
            FuzzCheck(ReadCheckBox(written, page, box) == settings.checkBoxes[box - 1],
                      "a check box reads back otherwise");
        }
        ColumnTable table;
        SetUpColumnTable(table, kPageCategories[page - 1]);
        std::int32_t order[kCatalogueColumnCount];
        ReadColumnLayout(written, page, table, order);
        for (int i = 0; i < kCatalogueColumnCount; ++i) {
            FuzzCheck(table.entries[i].width == tables[page - 1].entries[i].width,
                      "a column width reads back otherwise");
        }
        FuzzCheck(std::memcmp(order, settings.order, sizeof order) == 0,
                  "a column order reads back otherwise");
    }
    return 0;
}
