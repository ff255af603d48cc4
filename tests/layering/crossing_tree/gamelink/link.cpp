// The lowest layer reaching up, written with the spacing the preprocessor allows.
  #  include "horses/horse_row.h"
// #include "app/settings_file.h" is only a comment
#include "gamelink/game_memory.h"
