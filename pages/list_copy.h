// The text that Ctrl+C puts on the clipboard from a page's list: the header line, then the
// selected rows, each line's cells tab-separated in the list's display order and ended by CR LF,
// so that it pastes into a spreadsheet as the same table the list shows.
#pragma once

#include <span>
#include <string>

#include "pages/csv_export.h"

// The copied text of `list`, in code page 932. `displayOrder` holds the list columns by display
// position (the list's column order array); entries that name no column of the list are left
// out, and an empty order stands for the list-column order. `selectedRows` are copied in the
// list's row order whatever order they come in, each once; rows outside the list are left out.
// No row to copy gives an empty text. A tab, carriage return or line feed inside a text becomes
// a space, so that every cell stays in its own column and every row on its own line.
std::string ListCopyText(CsvListSource& list, std::span<const int> displayOrder,
                         std::span<const int> selectedRows);
