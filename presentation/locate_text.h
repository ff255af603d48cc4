// The text of a search for Zelkor.dat's words: the file itself ([DATA], DATA01 to DATA15 in hex
// as the file keeps them), preceded by the report as comment lines, one per key: the word, the
// value it holds, whether the word lies in the game's program image, the check's verdict, and
// every candidate where the layout could not decide. The whole text is a valid Zelkor.dat.
#pragma once

#include <string>

#include "base/kept_file.h"
#include "horses/locate/locate.h"

// Code page 932, lines ended by "\r\n" as the game's own Zelkor.dat has them.
std::string LocateText(const LocateReport& report, const GameMemoryMap& map);

// What a save of the found file did, code page 932: `file` is the file written and `kept` the
// backup that holds the old one, each put in as given (in the caller's encoding of names).
std::string SavedFileText(KeptWrite outcome, const std::string& file, const std::string& kept);

// Why the search decided nothing: the game's static data holds more words that may lead to
// tables than its memory budget keeps.
extern const char kOverBudgetText[];

// Why nothing was saved when the search did not find every key.
extern const char kNotSavedText[];
