// A window-layer header that reaches into the game.
#pragma once

#include <windows.h>

#include "framework/wnd.h"
#include "presentation/column_table.h"
