// The release of the row blocks the readers hand out.
#include "horses/horse_row.h"

#include <cstdlib>

// Readers allocate their row blocks with std::malloc; this is the matching release.
void FreeHorseRows(HorseRow* rows) {
    std::free(rows);
}
