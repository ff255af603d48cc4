// Where the main window opens: the stored rectangle is used only when one is stored and it can
// be seen on at least one monitor.
#pragma once

#include <cstdint>
#include <span>

#include "app/settings_file.h"

// A rectangle in screen pixels; right and bottom lie just outside it.
struct ScreenRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// The window's position and size from a stored placement.
struct WindowBounds {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

// Whether the stored rectangle is applied at start, and if so where the window goes. Not when
// "Right" is 0 (nothing stored); not when the rectangle shares no pixel with any of `monitors`
// (a window placed there could not be seen or reached, e.g. after a monitor was removed), which
// includes a rectangle with no area; not when its width or height does not fit a 32-bit value.
// The window then opens as on the first start.
bool StoredWindowBounds(const WindowPlacementSettings& placement,
                        std::span<const ScreenRect> monitors, WindowBounds* bounds);
