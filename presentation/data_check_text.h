// The text of a data check's report: one line per value of Zelkor.dat with its key, what it leads
// to and the verdict, then a summary line. The command line and the window show the same text.
#pragma once

#include <string>

#include "horses/data_check/data_check.h"

// The line of game value `number` (1 to 15), code page 932, without a line end.
std::string DataCheckLine(const DataCheckReport& report, int number);

// Why a value breaks the rules, without the counts: `check` names the problem and the other
// table; `number` is the value's own key.
std::string DataProblemText(const DataKeyCheck& check, int number);

// The summary line, such as "15 件中 15 件が正常です。".
std::string DataCheckSummary(const DataCheckReport& report);

// The fifteen lines and the summary, each ended by "\n".
std::string DataCheckText(const DataCheckReport& report);
