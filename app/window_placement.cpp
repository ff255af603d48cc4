// The stored window rectangle, taken only when its size is sound and some monitor shows part of it.
#include "app/window_placement.h"

#include <algorithm>
#include <limits>

bool StoredWindowBounds(const WindowPlacementSettings& placement,
                        std::span<const ScreenRect> monitors, WindowBounds* bounds) {
    if (!placement.HasRectangle()) return false;
    // 64-bit, so that edges far apart in the file cannot overflow.
    const std::int64_t width = std::int64_t{placement.right} - placement.left;
    const std::int64_t height = std::int64_t{placement.bottom} - placement.top;
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    if (width <= 0 || height <= 0 || width > kLargest || height > kLargest) return false;

    const bool seen = std::any_of(monitors.begin(), monitors.end(), [&](const ScreenRect& m) {
        return std::max(placement.left, m.left) < std::min(placement.right, m.right) &&
               std::max(placement.top, m.top) < std::min(placement.bottom, m.bottom);
    });
    if (!seen) return false;
    if (bounds != nullptr) {
        *bounds = {placement.left, placement.top, static_cast<std::int32_t>(width),
                   static_cast<std::int32_t>(height)};
    }
    return true;
}
