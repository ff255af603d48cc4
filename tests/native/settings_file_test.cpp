// Tests of the settings file against an in-memory profile: defaults, each page's own section, lists
// taken or ignored whole, values converted like the C library, every key written and read back.
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "presentation/column_table.h"

namespace {

// An INI file in memory: absent keys read as their default, integers convert like the system's
// profile reader (optional sign, decimal digits), and every write is recorded in order.
class MemoryProfile : public ProfileStore {
public:
    // Text that starts with no number reads as 0, not as the default: the default is used only
    // when the key is absent. A stored "x" under "Tab" therefore reaches the code under test as 0.
    std::int32_t ReadInt(const char* section, const char* key, std::int32_t defaultValue) override {
        auto it = values.find({section, key});
        if (it == values.end()) return defaultValue;
        return static_cast<std::int32_t>(std::strtol(it->second.c_str(), nullptr, 10));
    }
    // Stored value and default go through the same cut, so a long default is shortened too. `size`
    // must be at least 1, because `size - 1` is unsigned and would wrap at 0, and `defaultValue`
    // must not be null when the key is absent.
    void ReadString(const char* section, const char* key, const char* defaultValue, char* buffer,
                    std::size_t size) override {
        auto it = values.find({section, key});
        const std::string value = it == values.end() ? defaultValue : it->second;
        const std::size_t length = std::min(value.size(), size - 1);
        std::memcpy(buffer, value.data(), length);
        // memcpy copies only the characters, so the terminator is set by hand. At most `size - 1`
        // characters were copied, which leaves room for it.
        buffer[length] = 0;
    }
    // A key written twice keeps only its last value in `values` but appears twice in `writes`, so
    // a comparison of `writes` also catches repeated keys.
    bool WriteString(const char* section, const char* key, const char* value) override {
        values[{section, key}] = value;
        writes.push_back(std::string(section) + "/" + key);
        return true;
    }

    // Seeds a value without touching `writes`, so a test can prepare a file and still see only
    // what the code under test wrote.
    void Set(const char* section, const char* key, std::string value) {
        values[{section, key}] = std::move(value);
    }

    // "(absent)" keeps a key that was never written apart from one stored with empty text.
    std::string Value(const char* section, const char* key) const {
        auto it = values.find({section, key});
        return it == values.end() ? "(absent)" : it->second;
    }

    // Keyed by section and key together, so the same key name in two sections holds two
    // independent values. Names are compared exactly, including their case.
    std::map<std::pair<std::string, std::string>, std::string> values;
    std::vector<std::string> writes;
};

// "v0,v1,...": `count` values made by `value(i)`.
template <class Value>
std::string List(int count, Value value) {
    // A comma goes before each value but the first, so `count` values give `count - 1` commas: 53
    // values make the 52 commas a full column list has. A count of 0 gives empty text.
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        text += std::to_string(value(i));
    }
    return text;
}

// Each call returns a fresh table by value, so a test can change one copy and still compare it
// with an untouched set of defaults.
ColumnTable DefaultTable(HorseCategory category) {
    ColumnTable table;
    SetUpColumnTable(table, category);
    return table;
}

TEST(SettingsPath, ReplacesTheLastThreeCharactersOrFailsWhole) {
    // The capacity includes the terminator: "a.ini" needs 5 + 1 = 6 and fits, while "ab.ini" would
    // need 7 and fails at 6. In "C:\tools.v2\zk.exe" the dot in the folder name must stay as it
    // is.
    const struct {
        const char* exe;
        std::size_t capacity;
        const char* settings;  // null: fails
    } cases[] = {
        {"C:\\Games\\Zelkor\\Zelkor.exe", 320, "C:\\Games\\Zelkor\\Zelkor.ini"},
        {"D:\\ZELKOR.EXE", 320, "D:\\ZELKOR.ini"},
        {"C:\\tools.v2\\zk.exe", 320, "C:\\tools.v2\\zk.ini"},
        {"a.exe", 6, "a.ini"},   // exactly fits with its terminator
        {"ab.exe", 6, nullptr},  // one character too long: no cut path
        {"exe", 320, nullptr},
        {"", 320, nullptr},
    };
    for (const auto& c : cases) {
        char out[320];
        // The buffer starts full of 'X', so the empty string expected after a failure must have
        // been written by the function and cannot be left over from before.
        std::memset(out, 'X', sizeof out);
        const bool built = BuildSettingsPath(c.exe, out, c.capacity);
        EXPECT_EQ(built, c.settings != nullptr) << c.exe;
        EXPECT_STREQ(out, c.settings ? c.settings : "") << c.exe;
    }
    // Three characters replace three, so the length does not change: 319 characters and a
    // terminator fill the 320 bytes exactly, and one more character fails. The name has no dot,
    // which shows that no extension is looked for.
    const std::string longest(319, 'p');
    char out[320];
    EXPECT_TRUE(BuildSettingsPath(longest.c_str(), out, sizeof out));
    EXPECT_FALSE(BuildSettingsPath((longest + "q").c_str(), out, sizeof out));

    // For the wide version the capacity counts characters, not bytes. The path has 15 characters,
    // so 16 is again an exact fit.
    wchar_t wide[16];
    // ASSERT ends the test on failure, so the uninitialised `wide` is not read when no path was
    // built.
    ASSERT_TRUE(BuildSettingsPath(L"C:\\Z\\Zelkor.exe", wide, 16));
    EXPECT_EQ(std::wstring(wide), L"C:\\Z\\Zelkor.ini");
}

TEST(SettingsRead, EmptyFileGivesEveryDefault) {
    MemoryProfile profile;
    const WindowPlacementSettings placement = ReadWindowPlacement(profile);
    EXPECT_FALSE(placement.HasRectangle());
    EXPECT_FALSE(placement.maximized);
    EXPECT_EQ(ReadSelectedTab(profile), 0);
    EXPECT_EQ(ReadFontSize(profile), 100);
    for (int page = 1; page <= 4; ++page) {
        for (int box = 1; box <= 9; ++box) EXPECT_EQ(ReadCheckBox(profile, page, box), 0);
        ColumnTable table = DefaultTable(YoungHorseCategory);
        std::int32_t order[53];
        // -7 is no valid column index. Every entry must be overwritten by ReadColumnLayout to
        // reach the expected order 0, 1, 2 and so on, even though no order is stored.
        std::fill(std::begin(order), std::end(order), -7);
        ReadColumnLayout(profile, page, table, order);
        const ColumnTable defaults = DefaultTable(YoungHorseCategory);
        for (int i = 0; i < 53; ++i) {
            EXPECT_EQ(table.entries[i].width, defaults.entries[i].width) << i;
            EXPECT_EQ(order[i], i);
        }
    }
}

TEST(SettingsRead, SystemKeysAndCheckBoxes) {
    MemoryProfile profile;
    profile.Set("System", "Left", "10");
    profile.Set("System", "Top", "20");
    profile.Set("System", "Bottom", "400");
    profile.Set("System", "Max", "1");
    profile.Set("System", "FontSize", "120");
    // Without a right edge no rectangle counts, whatever the other edges hold.
    EXPECT_FALSE(ReadWindowPlacement(profile).HasRectangle());
    // Only the right edge is added between the two checks, so it alone decides whether the
    // rectangle counts.
    profile.Set("System", "Right", "610");
    const WindowPlacementSettings placement = ReadWindowPlacement(profile);
    EXPECT_TRUE(placement.HasRectangle());
    EXPECT_EQ(placement.right - placement.left, 600);
    EXPECT_EQ(placement.bottom - placement.top, 380);
    EXPECT_TRUE(placement.maximized);
    EXPECT_EQ(ReadFontSize(profile), 120);

    const struct {
        const char* stored;
        std::int32_t tab;
    } tabs[] = {{"0", 0}, {"3", 3}, {"2", 2}, {"4", 0}, {"7", 0}, {"-1", 0}, {"x", 0}};
    // Only 0 to 3 name a tab; 4, 7 and -1 fall back to 0 instead of being held to the nearest end.
    // "x" arrives as 0 from the integer conversion already.
    for (const auto& t : tabs) {
        profile.Set("System", "Tab", t.stored);
        EXPECT_EQ(ReadSelectedTab(profile), t.tab) << t.stored;
    }

    // Pages 3 and 4 have no boxes 5 to 8: a stored "CHK7" there changes nothing.
    for (int page = 1; page <= 4; ++page) {
        // Every box is stored as "1", even where the page has none, so a 0 read back below can
        // only come from the page's own set of boxes and not from an absent key.
        for (int box = 1; box <= 9; ++box) profile.Set(PageSection(page), CheckBoxKey(box), "1");
    }
    for (int page = 1; page <= 4; ++page) {
        for (int box = 1; box <= 9; ++box) {
            // Pages 1 and 2 have all nine boxes, pages 3 and 4 only 1 to 4 and 9. Page 3 with box
            // 7 fails all three conditions, so 0 is expected although "1" is stored.
            const bool has = page <= 2 || box <= 4 || box == 9;
            EXPECT_EQ(PageHasCheckBox(page, box), has);
            EXPECT_EQ(ReadCheckBox(profile, page, box), has ? 1 : 0) << page << "/" << box;
        }
    }
}

TEST(SettingsRead, EachPageStartsFromItsOwnPartOfTheFile) {
    MemoryProfile empty;
    const StartSettings first = ReadStartSettings(empty);
    EXPECT_EQ(first.tab, 0);
    EXPECT_FALSE(first.placement.HasRectangle());
    // A default-constructed page state serves as the expected value, so its initial values and
    // those read from an empty file have to stay the same. Changing one without the other fails
    // here.
    const PageStartState firstRun;
    for (const PageStartState& page : first.pages) {
        EXPECT_EQ(page.fontSize, firstRun.fontSize);
        EXPECT_EQ(page.widthCount, 0);
        EXPECT_EQ(page.order, firstRun.order);
        EXPECT_EQ(page.order[52], 52);
        for (std::int32_t box : page.checkBoxes) EXPECT_EQ(box, 0);
    }

    MemoryProfile profile;
    profile.Set("System", "Tab", "3");
    profile.Set("System", "Right", "640");
    profile.Set("System", "FontSize", "120");
    profile.Set("Tab2", "CHK5", "1");
    profile.Set("Tab3", "CHK7", "1");  // page 3 has no box 7
    profile.Set("Tab1", "CHK9", "5");  // handed on as stored; only 1 checks a box
    // 52 commas with an empty field: 52 widths, the last column keeps the catalogue's.
    profile.Set(
        "Tab4", "Tab4HW",
        List(26, [](int i) { return 100 + i; }) + ",," + List(26, [](int i) { return 126 + i; }));
    // Swaps the first two columns and leaves the rest in place: 1,0,2,3 and so on up to 52.
    profile.Set("Tab1", "Tab1HO", List(53, [](int i) { return i == 0 ? 1 : i == 1 ? 0 : i; }));
    const StartSettings start = ReadStartSettings(profile);
    EXPECT_EQ(start.tab, 3);
    EXPECT_EQ(start.placement.right, 640);
    // The font size is a single "System" value handed to every page, unlike the boxes, widths and
    // order, which come from the page's own section.
    for (const PageStartState& page : start.pages) EXPECT_EQ(page.fontSize, 120);
    // Arrays count from 0 and the file's names from 1: `pages[1].checkBoxes[4]` is "CHK5" in
    // "Tab2".
    EXPECT_EQ(start.pages[1].checkBoxes[4], 1);
    EXPECT_EQ(start.pages[0].checkBoxes[4], 0) << "a box of another page";
    EXPECT_EQ(start.pages[2].checkBoxes[6], 0);
    EXPECT_EQ(start.pages[0].checkBoxes[8], 5);
    EXPECT_EQ(start.pages[0].order[0], 1);
    EXPECT_EQ(start.pages[0].order[1], 0);
    EXPECT_EQ(start.pages[1].order, firstRun.order);
    EXPECT_EQ(start.pages[0].widthCount, 0);
    // The empty field yields no value, so 26 + 26 = 52 widths are counted. The second half closes
    // up behind the first, and entry 26 holds 126.
    ASSERT_EQ(start.pages[3].widthCount, 52);

    // The page lays the stored widths over its catalogue's defaults, and nothing past them.
    ColumnTable table = DefaultTable(BroodmareCategory);
    ApplyStoredWidths(start.pages[3], table);
    for (int i = 0; i < 52; ++i) EXPECT_EQ(table.entries[i].width, 100 + i) << i;
    EXPECT_EQ(table.entries[52].width, DefaultTable(BroodmareCategory).entries[52].width);

    // A count outside the catalogue is held to it.
    for (const std::int32_t count : {-1, 0, 53, 999}) {
        PageStartState odd;
        odd.widthCount = count;
        std::fill(std::begin(odd.widths), std::end(odd.widths), std::int16_t{7});
        ColumnTable held = DefaultTable(BroodmareCategory);
        ApplyStoredWidths(odd, held);
        EXPECT_EQ(held.entries[0].width, count > 0 ? 7 : 180) << count;
        EXPECT_EQ(held.entries[52].width,
                  count >= 53 ? 7 : DefaultTable(BroodmareCategory).entries[52].width)
            << count;
    }
}

TEST(SettingsLists, StoredWidthListsAreTakenOrIgnoredWhole) {
    const ColumnTable defaults = DefaultTable(RacehorseCategory);
    const std::string all53 = List(53, [](int i) { return 100 + i; });
    // 52 commas, two of them side by side: 52 values, every later one moved one entry forward.
    const std::string gap =
        List(26, [](int i) { return 100 + i; }) + ",," + List(26, [](int i) { return 126 + i; });
    // Acceptance depends on the number of commas, not of values: exactly 52 are needed. 52 values
    // have 51 commas and 54 have 53, so both are refused, as is a full list with one comma added.
    // `gap` has 25 + 2 + 25 = 52 and is taken with one value fewer.
    const struct {
        std::string text;
        bool taken;
        int lastTaken;  // entries 0..lastTaken take 100 + i
    } cases[] = {
        {all53, true, 52},
        {gap, true, 51},
        {List(52, [](int i) { return 100 + i; }), false, -1},
        {List(54, [](int i) { return 100 + i; }), false, -1},
        {all53 + ",", false, -1},
        {"ERROR", false, -1},
        {"", false, -1},
        {std::string(52, ','), true, -1},  // commas only: no values, every default stays
    };
    for (const auto& c : cases) {
        MemoryProfile profile;
        profile.Set("Tab2", "Tab2HW", c.text);
        ColumnTable table = DefaultTable(RacehorseCategory);
        std::int32_t order[53];
        ReadColumnLayout(profile, 2, table, order);
        EXPECT_EQ(IsUsableListText(c.text.c_str()), c.taken) << c.text;
        for (int i = 0; i < 53; ++i) {
            // With `lastTaken` at -1 every entry is expected to keep its default. For `gap`,
            // entries 0 to 51 take 100 to 151 and entry 52 keeps its default.
            const int expected = i <= c.lastTaken ? 100 + i : defaults.entries[i].width;
            EXPECT_EQ(table.entries[i].width, expected) << c.text << " entry " << i;
        }
    }
    // The width key of another page is not this page's.
    MemoryProfile profile;
    // Section and key must both belong to the page, and each of these entries has only one of them
    // right. Had either been read, the first width would be 100 instead of the default 180.
    profile.Set("Tab1", "Tab2HW", all53);
    profile.Set("Tab2", "Tab1HW", all53);
    ColumnTable table = DefaultTable(RacehorseCategory);
    std::int32_t order[53];
    ReadColumnLayout(profile, 2, table, order);
    EXPECT_EQ(table.Entry(CatalogueColumn::HorseName).width, 180);
}

TEST(SettingsLists, ValuesConvertLikeTheCLibraryAndKeepTheirLowBits) {
    // One text is read both ways: a width keeps the low 16 bits as a signed number, an order value
    // the low 32. So 70000 becomes 70000 - 65536 = 4464 as a width but stays 70000 as an order.
    // Reading stops at the first character that is not a digit, and a sign must stand directly
    // before its digits, so "- 3" gives 0.
    const struct {
        const char* piece;
        std::int16_t width;
        std::int32_t order;
    } cases[] = {
        {"120", 120, 120},
        {"120px", 120, 120},
        {"abc", 0, 0},
        {" \t 7", 7, 7},
        {"+5", 5, 5},
        {"-1", -1, -1},
        {"- 3", 0, 0},
        {"32767", 32767, 32767},
        {"32768", -32768, 32768},
        {"70000", 4464, 70000},
        {"-32769", 32767, -32769},
        {"4294967299", 3, 3},  // 2^32 + 3: only the low bits remain
        {"4294967295", -1, -1},
        {"18446744073709551621", 5, 5},  // 2^64 + 5: no length of digits overflows
    };
    for (const auto& c : cases) {
        // The piece stands at entry 5 of a list of 53 values.
        const std::string text =
            List(5, [](int) { return 1; }) + "," + c.piece + "," + List(47, [](int) { return 1; });
        ColumnTable table = DefaultTable(YoungHorseCategory);
        std::int32_t order[53] = {};
        // The count stays 53 even for "abc": a field with text in it counts as a value of 0,
        // whereas an empty field is skipped.
        EXPECT_EQ(ParseWidthList(text.c_str(), &table), 53) << c.piece;
        EXPECT_EQ(ParseOrderList(text.c_str(), order), 53) << c.piece;
        EXPECT_EQ(table.entries[5].width, c.width) << c.piece;
        EXPECT_EQ(order[5], c.order) << c.piece;
        // The next entry still holds its own 1, so the piece neither spilled into the following
        // field nor shifted it.
        EXPECT_EQ(order[6], 1) << c.piece;
    }
    // Runs of commas and commas at either end give no value; more than 53 values are not stored.
    std::int32_t order[53] = {};
    EXPECT_EQ(ParseOrderList(",,4,,5,", order), 2);
    EXPECT_EQ(order[0], 4);
    EXPECT_EQ(order[1], 5);
    // `order` has room for 53 values, so the other seven of the 60 must be dropped rather than
    // written behind it.
    EXPECT_EQ(ParseOrderList(List(60, [](int i) { return i; }).c_str(), order), 53);
    // -1 marks a null argument and differs from 0, the count for text without any value.
    EXPECT_EQ(ParseOrderList(nullptr, order), -1);
    EXPECT_EQ(ParseOrderList("1", nullptr), -1);
    EXPECT_EQ(ParseWidthList("1", nullptr), -1);
}

TEST(SettingsLists, FormatWritesWholeValuesThatFit) {
    ColumnTable table = DefaultTable(StallionCategory);
    char text[kListTextSize];
    ASSERT_EQ(FormatWidthList(&table, text), 53);
    // The 20 characters end inside the seventh value, so only its first digit is compared.
    EXPECT_EQ(std::string(text).substr(0, 20), "180,27,27,30,30,27,2");
    EXPECT_EQ(std::count(text, text + std::strlen(text), ','), 52);

    // The widest values still fit the 512 bytes.
    for (ColumnEntry& entry : table.entries) entry.width = -32768;
    ASSERT_EQ(FormatWidthList(&table, text), 53);
    // "-32768" has six characters, so the longest list is 53 * 6 + 52 = 370 characters, or 371
    // bytes with the terminator.
    EXPECT_EQ(std::strlen(text), 53 * 6 + 52u);

    // A piece that does not fit whole with the terminator ends the list; the rest stays zero.
    char small[10];
    std::memset(small, 'X', sizeof small);
    const std::int32_t order[53] = {180, 27, 27};
    // "180,27" takes 6 characters and the next piece ",27" would make 9, which needs 10 bytes with
    // the terminator. A size of 9 therefore ends after two values, and a size of 10 takes the
    // third.
    EXPECT_EQ(FormatOrderList(order, small, 9), 2);
    EXPECT_STREQ(small, "180,27");
    // Byte 8 is the last inside the given size and must be cleared; byte 9 lies outside it and
    // must keep its 'X'.
    EXPECT_EQ(small[8], 0);
    EXPECT_EQ(small[9], 'X');
    EXPECT_EQ(FormatOrderList(order, small, 10), 3);
    EXPECT_STREQ(small, "180,27,27");

    EXPECT_EQ(FormatWidthList(nullptr, text), -1);
    EXPECT_EQ(FormatOrderList(order, nullptr), -1);
}

// The list view's current widths, by list column.
class ListWidths : public ColumnWidthSource {
public:
    // `at` throws for a column the test did not fill in, so a request for an unexpected column
    // fails the test instead of passing as width 0.
    std::int32_t ColumnWidth(std::int32_t listColumn) override { return widths.at(listColumn); }
    std::map<std::int32_t, std::int32_t> widths;
};

// A list view that only takes columns, for InsertColumns.
class NullListView : public ColumnListView {
public:
    void InsertColumn(std::int32_t, const char*, std::int32_t, std::int32_t) override {}
    void SetColumnOrder(std::int32_t, const std::int32_t*) override {}
};

TEST(SettingsSave, EveryKeyIsWrittenAndReadsBackAsLeft) {
    NullListView view;
    // `saved` only points to these tables, so they have to stay alive and unmoved until
    // WriteSettings has read the widths through the pointers.
    ColumnTable tables[4];
    SavedSettings saved;
    saved.tab = 2;
    // The order is left, right, top, bottom, maximized, not the usual left, top, right, bottom;
    // the reads at the end of the test check each edge by name.
    saved.placement = {-5, 900, 30, 700, true};
    for (int page = 1; page <= 4; ++page) {
        // The categories are single bits: pages 1 to 4 give 1, 2, 4 and 8.
        const auto category = static_cast<HorseCategory>(1 << (page - 1));
        ColumnTable& table = tables[page - 1];
        table.listView = &view;
        // The function passed in changes the table while the page is being built, in the place
        // where stored settings would be loaded. The list view must be set before this call.
        BuildPageColumns(table, category, [](ColumnTable& loaded, ColumnOrder&) {
            // hidden on every page: kept as loaded
            loaded.Entry(CatalogueColumn::Unknown).width = -123;
        });

        ListWidths list;
        for (int c = 0; c < 53; ++c) list.widths[c] = 50 + c;
        list.widths[0] = 0;      // dragged to zero width: stays a zero-width column
        list.widths[1] = 70000;  // cut to 16 bits
        // Copies the view's widths into the table, which is what gets saved. It has to run before
        // WriteSettings, and it must leave hidden columns alone, because the view has no width for
        // them.
        CaptureColumnWidths(&table, list);

        PageSettings& pageSettings = saved.pages[page - 1];
        // Neighbouring boxes differ, and so does the same box on neighbouring pages, so a value
        // saved under the wrong number or section shows up. On page 1 the boxes read 1,0,1,0 and
        // so on.
        for (int box = 0; box < 9; ++box) pageSettings.checkBoxes[box] = (box + page) % 2;
        pageSettings.columns = &table;
        SetCatalogueOrder(pageSettings.order);
        // The user's header order A C B among the first three columns.
        pageSettings.order[1] = 2;
        pageSettings.order[2] = 1;
    }
    MemoryProfile profile;
    WriteSettings(profile, saved);

    // The whole sequence is compared, not just the set of keys: first "System", then the boxes
    // page by page, then the widths of all pages, and last all orders. That makes 6 + 28 + 4 + 4 =
    // 42 writes.
    std::vector<std::string> expectedWrites = {"System/Tab", "System/Left",   "System/Right",
                                               "System/Top", "System/Bottom", "System/Max"};
    for (const char* section : {"Tab1", "Tab2"}) {
        for (int box = 1; box <= 9; ++box) {
            expectedWrites.push_back(std::string(section) + "/CHK" + std::to_string(box));
        }
    }
    for (const char* section : {"Tab3", "Tab4"}) {
        for (int box : {1, 2, 3, 4, 9}) {
            expectedWrites.push_back(std::string(section) + "/CHK" + std::to_string(box));
        }
    }
    for (int page = 1; page <= 4; ++page) {
        expectedWrites.push_back(std::string(PageSection(page)) + "/" + PageWidthKey(page));
    }
    for (int page = 1; page <= 4; ++page) {
        expectedWrites.push_back(std::string(PageSection(page)) + "/" + PageOrderKey(page));
    }
    EXPECT_EQ(profile.writes, expectedWrites);
    // The font size is read at the start but not written on saving, so a value set in the file by
    // hand is not replaced.
    EXPECT_EQ(profile.Value("System", "FontSize"), "(absent)");
    EXPECT_EQ(profile.Value("System", "Max"), "1");
    EXPECT_EQ(profile.Value("Tab3", "Tab3HO").substr(0, 12), "0,2,1,3,4,5,");

    // The next run reads what was left.
    EXPECT_EQ(ReadSelectedTab(profile), 2);
    const WindowPlacementSettings placement = ReadWindowPlacement(profile);
    EXPECT_EQ(placement.left, -5);
    EXPECT_EQ(placement.right, 900);
    EXPECT_EQ(placement.top, 30);
    EXPECT_EQ(placement.bottom, 700);
    EXPECT_TRUE(placement.maximized);
    for (int page = 1; page <= 4; ++page) {
        const auto category = static_cast<HorseCategory>(1 << (page - 1));
        for (int box = 1; box <= 9; ++box) {
            // Boxes the page lacks were not written and read as 0, while the formula below would
            // expect 1 for some of them, such as box 5 on page 3.
            if (!PageHasCheckBox(page, box)) continue;
            EXPECT_EQ(ReadCheckBox(profile, page, box), (box - 1 + page) % 2);
        }
        // Loading starts from fresh defaults, so the changed widths can only have come out of the
        // profile.
        ColumnTable loaded = DefaultTable(category);
        std::int32_t order[53];
        ReadColumnLayout(profile, page, loaded, order);
        for (int i = 0; i < 53; ++i) {
            EXPECT_EQ(loaded.entries[i].width, tables[page - 1].entries[i].width)
                << "page " << page << " entry " << i;
            EXPECT_EQ(order[i], saved.pages[page - 1].order[i]);
        }
        EXPECT_EQ(loaded.Entry(CatalogueColumn::HorseName).width, 0);
        EXPECT_EQ(loaded.Entry(CatalogueColumn::Age).width, 4464);
        EXPECT_EQ(loaded.Entry(CatalogueColumn::Unknown).width, -123);
    }
    // A hidden column's width is written back unchanged run after run.
    EXPECT_EQ(DefaultTable(YoungHorseCategory).Entry(CatalogueColumn::GrowthDegree).width,
              tables[0].Entry(CatalogueColumn::GrowthDegree).width)
        << "成度 on page 1";
}

TEST(SettingsSave, ThePedigreeWindowAndTheMatingListsKeepTheirPlacementAndWidths) {
    MemoryProfile store;
    BreedingWindowSettings none;
    // Untouched settings must produce no write at all, so a run in which these windows stay closed
    // does not replace what an earlier run stored.
    WriteBreedingSettings(store, none);
    EXPECT_TRUE(store.writes.empty()) << "windows never opened write nothing";

    BreedingWindowSettings saved;
    saved.left = 10;
    saved.right = 610;
    saved.top = 20;
    saved.bottom = 420;
    saved.maximized = true;
    for (int c = 0; c < kMatingColumnCount; ++c) saved.stallionListWidths[c] = 50 + c;
    WriteBreedingSettings(store, saved);
    EXPECT_EQ(store.Value("Mating", "StallionsHW"), "50,51,52,53,54,55,56,57");
    // Only the stallion list was given widths. The other list gets no key, not even one full of
    // zeros, and reads back as 0.
    EXPECT_EQ(store.Value("Mating", "BroodmaresHW"), "(absent)");
    const BreedingWindowSettings read = ReadBreedingSettings(store);
    EXPECT_EQ(read.left, 10);
    EXPECT_EQ(read.right, 610);
    EXPECT_EQ(read.bottom, 420);
    EXPECT_TRUE(read.maximized);
    EXPECT_EQ(read.stallionListWidths[7], 57);
    EXPECT_EQ(read.broodmareListWidths[0], 0);

    // A list that is not eight widths is ignored whole.
    for (const char* text :
         {"1,2,3,4,5,6,7", "1,2,3,4,5,6,7,8,9", "1,2,x,4,5,6,7,8", "1,2,3,4,5,6,7,"}) {
        // This list is stricter than the page lists: "x" refuses the whole list here, while there
        // it would count as 0. The last text has the right seven commas but an empty eighth field,
        // so counting commas alone would not be enough.
        store.Set("Mating", "BroodmaresHW", text);
        EXPECT_EQ(ReadBreedingSettings(store).broodmareListWidths[0], 0) << text;
    }
}

}  // namespace

#ifdef _WIN32
#include <filesystem>
#include <random>

namespace {

// The real private-profile file: a folder name outside code page 932 still works, values come
// back as written, and absent keys give their defaults.
TEST(SettingsWindowsFile, RoundTripsThroughThePrivateProfileFunctions) {
    namespace fs = std::filesystem;
    // The random suffix keeps runs from sharing a folder and finding each other's values.
    std::random_device random;
    const fs::path dir =
        fs::temp_directory_path() / (L"zelkor-ini-\u00FC\u0394-" + std::to_wstring(random()));
    fs::create_directories(dir);
    // `u8string` returns `char8_t` text, so the bytes are copied one by one into a plain string.
    // The path is thus handed over as UTF-8, whatever the system's code page is.
    const std::u8string utf8 = (dir / L"Zelkor.ini").u8string();
    const std::string path(utf8.begin(), utf8.end());

    PrivateProfileFile file(path.c_str());
    // No file exists yet, so a missing file must behave like one with absent keys.
    EXPECT_EQ(file.ReadInt("System", "FontSize", 100), 100);
    char text[kListTextSize];
    file.ReadString("Tab1", "Tab1HW", "ERROR", text, sizeof text);
    EXPECT_STREQ(text, "ERROR");

    // Values from -20 to 32 cover negative numbers, zero and positive ones in a single list.
    const std::string widths = List(53, [](int i) { return i - 20; });
    EXPECT_TRUE(file.WriteString("Tab1", "Tab1HW", widths.c_str()));
    EXPECT_TRUE(file.WriteString("System", "Tab", "-1"));
    file.ReadString("Tab1", "Tab1HW", "ERROR", text, sizeof text);
    EXPECT_EQ(std::string(text), widths);
    // The file hands -1 back as stored; only ReadSelectedTab turns it into tab 0.
    EXPECT_EQ(file.ReadInt("System", "Tab", 0), -1);
    EXPECT_EQ(ReadSelectedTab(file), 0);

    // A value longer than the buffer is cut, never overrun.
    char small[8];
    file.ReadString("Tab1", "Tab1HW", "ERROR", small, sizeof small);
    // Seven characters and the terminator fill the eight bytes.
    EXPECT_EQ(std::strlen(small), 7u);

    // Without a path nothing is read or written.
    PrivateProfileFile none("");
    EXPECT_FALSE(none.WriteString("System", "Tab", "1"));
    EXPECT_EQ(none.ReadInt("System", "Tab", 3), 3);

    // The `error_code` form does not throw, so a folder that cannot be deleted does not fail the
    // test. The checks above use EXPECT, which lets the test go on to this cleanup after a failed
    // check; an ASSERT would return before it.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace
#endif
