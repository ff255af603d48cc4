// The settings file beside the executable: window placement, the tab in front, the list font
// size, each page's check boxes and the widths and order of its columns. Read in one go when the
// main window starts, written in one go when it closes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pages/breeding_lists.h"
#include "pages/page_kind.h"
#include "pages/page_settings.h"
#include "presentation/column_table.h"

// Builds the settings file's path from the executable's path: its last three characters ("exe")
// replaced by "ini". False, with `out` holding an empty text, when the path is too short to have
// an extension or the result would not fit into `capacity` characters with its terminator: a cut
// path is never used.
template <class Char>
bool BuildSettingsPath(const Char* exePath, Char* out, std::size_t capacity) {
    if (capacity == 0) return false;
    out[0] = 0;
    if (exePath == nullptr) return false;
    std::size_t length = 0;
    while (exePath[length] != 0) ++length;
    // At least one character before the three that are replaced.
    if (length < 4 || length + 1 > capacity) return false;
    const std::size_t stem = length - 3;
    for (std::size_t i = 0; i < stem; ++i) out[i] = exePath[i];
    out[stem] = Char('i');
    out[stem + 1] = Char('n');
    out[stem + 2] = Char('i');
    out[length] = 0;
    return true;
}

// The private-profile services, by section and key. Sections, keys and values are code page
// 932 texts (in practice ASCII).
class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    // The key's value as an integer, or `defaultValue` when the key is absent.
    virtual std::int32_t ReadInt(const char* section, const char* key,
                                 std::int32_t defaultValue) = 0;
    // The key's value, or `defaultValue` when absent, into `buffer`: at most size - 1 bytes and
    // always terminated.
    virtual void ReadString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, std::size_t size) = 0;
    // Creates the file, the section or the key as needed. False when the write failed.
    virtual bool WriteString(const char* section, const char* key, const char* value) = 0;
};

constexpr int kPageCount = kPageKindCount;
// Check box n (1 to 9) of a page is its filter box IDC_CHKn.
constexpr int kCheckBoxCount = kFilterBoxCount;
// Width and order lists are read into and formatted in buffers of this many bytes.
constexpr std::size_t kListTextSize = 512;

// "Tab1" ... "Tab4" for page 1 to 4; "" for any other number.
const char* PageSection(int page);
// "Tab1HW" ... "Tab4HW" and "Tab1HO" ... "Tab4HO"; "" for any other number.
const char* PageWidthKey(int page);
const char* PageOrderKey(int page);
// "CHK1" ... "CHK9"; "" for any other number.
const char* CheckBoxKey(int box);
// Pages 1 and 2 have all nine boxes; pages 3 and 4 only boxes 1 to 4 and 9.
bool PageHasCheckBox(int page, int box);

// The restored (normal) rectangle of the main window and whether it was maximised.
struct WindowPlacementSettings {
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    bool maximized = false;

    // A right edge of 0 means that no placement is stored.
    bool HasRectangle() const { return right != 0; }
};

WindowPlacementSettings ReadWindowPlacement(ProfileStore& store);
// The tab in front, 0 to 3; any other stored value gives 0.
std::int32_t ReadSelectedTab(ProfileStore& store);
// The list font size in tenths of a point, as stored (only ever read, never written); without
// one, kDefaultFontSize.
std::int32_t ReadFontSize(ProfileStore& store);
// The stored state of check box `box` of page `page`: 0 clear, 1 set. 0 for a box the page
// does not have, whatever the file holds.
std::int32_t ReadCheckBox(ProfileStore& store, int page, int box);

// Width list: the 53 column widths in catalogue order as "%d" joined by single commas.
// Formats into `buffer` (cleared first, `size` bytes) as many values as fit whole with the
// terminator. Returns how many were written, or -1 when an argument is missing.
int FormatWidthList(const ColumnTable* table, char* buffer, std::size_t size = kListTextSize);
// The same for a display order of 53 list-column indices.
int FormatOrderList(const std::int32_t* order, char* buffer, std::size_t size = kListTextSize);

// Splits `text` at commas (a run of commas is one separator, commas at either end give no value)
// and converts each piece as a decimal number (leading blanks, an optional sign, digits up to
// the first other character; no digits give 0). The first 53 values go, in order, into the
// entries' widths, each keeping the low 16 bits of its number. Returns how many were stored,
// or -1 when an argument is missing. Entries past the last value keep their width.
int ParseWidthList(const char* text, ColumnTable* table);
// The same into 53 order values, each keeping the low 32 bits of its number.
int ParseOrderList(const char* text, std::int32_t* order);

// A stored list is used only when it is not the text "ERROR" (what an absent key reads as) and
// holds exactly 52 commas; anything else is ignored whole.
bool IsUsableListText(const char* text);

// Reads page `page`'s width and order lists. `table` holds the catalogue defaults; a usable
// width list is written over them. `order` is set to the identity and a usable order list is
// written over it. Values that a list does not reach keep their default. Returns how many
// widths the stored list gave: 0 when it was absent or not usable.
int ReadColumnLayout(ProfileStore& store, int page, ColumnTable& table,
                     std::int32_t (&order)[kCatalogueColumnCount]);

// What page `page` starts with: the font size, its boxes and its column layout.
PageStartState ReadPageStartState(ProfileStore& store, int page);

// Everything the main window and its pages start with.
struct StartSettings {
    WindowPlacementSettings placement;
    std::int32_t tab = 0;
    PageStartState pages[kPageCount];  // page n + 1, the page of tab n
    BreedingWindowSettings breeding;
};

StartSettings ReadStartSettings(ProfileStore& store);

// Everything that is written when the main window closes; each page's part comes from the page.
struct SavedSettings {
    std::int32_t tab = 0;
    WindowPlacementSettings placement;
    PageSettings pages[kPageCount];
    BreedingWindowSettings breeding;
};

// The pedigree window's placement and the mating lists' column widths: sections "Pedigree" and
// "Mating". A value that is absent or not usable leaves its default; what was never set (a
// window never opened) is not written.
BreedingWindowSettings ReadBreedingSettings(ProfileStore& store);
void WriteBreedingSettings(ProfileStore& store, const BreedingWindowSettings& settings);

// Writes every key but "FontSize": the tab, the placement, then the check boxes, the width lists
// and the order lists of pages 1 to 4. A page without columns gets no width list. Write
// failures (a folder without write permission) are not reported: the next run starts from the
// defaults or the older file.
void WriteSettings(ProfileStore& store, const SavedSettings& settings);

#ifdef _WIN32
// The settings file beside this executable, UTF-8 (so any folder name works whatever the system
// code page). Empty, meaning no settings, when the executable's path was too long to be read
// whole or has no extension to replace.
std::string SettingsPathBesideExecutable();

// The settings file through the system's private-profile functions, at `path` (UTF-8, not
// owned). An empty path means no settings: every read gives its default and nothing is
// written. Values are converted between code page 932 and UTF-16 at this edge.
class PrivateProfileFile : public ProfileStore {
public:
    explicit PrivateProfileFile(const char* path) : path_(path) {}
    std::int32_t ReadInt(const char* section, const char* key, std::int32_t defaultValue) override;
    void ReadString(const char* section, const char* key, const char* defaultValue, char* buffer,
                    std::size_t size) override;
    bool WriteString(const char* section, const char* key, const char* value) override;

private:
    const char* path_;
};
#endif
