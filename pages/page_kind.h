// What tells the four horse list pages apart: their tab, category, template, reader, caption and
// the file name their export suggests.
// Everything else about a page is the same on all four.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "horses/game_tables.h"
#include "horses/horse_row.h"

using HorseReader = ResultCode (*)(std::int32_t* rowCount, HorseRow** rows, HorseFilter filter);

struct PageKind {
    int tabIndex;      // 0 to 3, also the order of the tabs
    int settingsPage;  // 1 to 4: the settings section "Tab1" ... "Tab4"
    HorseCategory category;
    int tableValue;             // the game value (game_value::) that locates the page's table
    int templateId;             // the page's dialog template
    const char* tabText;        // code page 932
    const char* captionFormat;  // the row count (%d) and the program name (%s)
    HorseReader reader;
};

constexpr int kPageKindCount = 4;
// The program's name as the captions show it.
constexpr const char kProgramName[] = "Zelkor";
// Captions are built in a buffer of this many bytes.
constexpr std::size_t kCaptionSize = 256;

// The page of tab `tabIndex`, or null for an index outside 0 to 3.
const PageKind* PageKindOfTab(int tabIndex);

// Writes the caption of a page of `kind` with `rowCount` rows ("幼駒 12頭 - Zelkor") into
// `buffer`, cut to fit and always terminated. Nothing is written for a null buffer or size 0.
void FormatPageCaption(const PageKind& kind, std::int32_t rowCount, char* buffer, std::size_t size);

// The file name the save dialog suggests for an export of a page of `kind`: the tab's text with
// the CSV extension ("繁殖牝馬.csv"), code page 932.
std::string ExportFileName(const PageKind& kind);
