// Where the main window opens from a stored placement.
#include <gtest/gtest.h>

#include <vector>

#include "app/window_placement.h"

namespace {

// The arguments are edges, not a size: Stored(100, 50, 900, 650) describes a rectangle 800 wide
// and 600 high.
WindowPlacementSettings Stored(std::int32_t left, std::int32_t top, std::int32_t right,
                               std::int32_t bottom) {
    WindowPlacementSettings placement;
    placement.left = left;
    placement.top = top;
    placement.right = right;
    placement.bottom = bottom;
    return placement;
}

TEST(StoredWindowBounds, OnlyARectangleThatCanBeSeenIsApplied) {
    // A main monitor and a second one to its left.
    const std::vector<ScreenRect> monitors = {{0, 0, 1600, 1000}, {-1280, 0, 0, 1024}};
    // Right and bottom edges are exclusive. A left edge of 1599 still shows one column of the main
    // monitor, while 1600 shows none. In the "entirely below" case the columns 100 to 900 lie
    // under the main monitor alone, which ends at 1000, so the second monitor's 1024 does not
    // help.
    const struct {
        const char* what;
        WindowPlacementSettings placement;
        bool applied;
    } cases[] = {
        {"inside the main monitor", Stored(100, 50, 900, 650), true},
        {"on the second monitor", Stored(-1200, 100, -400, 700), true},
        {"mostly off, one pixel column on", Stored(1599, 10, 2400, 600), true},
        {"nothing stored: right edge 0", Stored(100, 50, 0, 650), false},
        {"entirely right of every monitor", Stored(1600, 50, 2400, 650), false},
        {"entirely below", Stored(100, 1024, 900, 1600), false},
        {"far off from an old monitor layout", Stored(-30000, -30000, -29000, -29500), false},
        {"no area: right edge left of the left one", Stored(900, 50, 100, 650), false},
        {"no area: zero height", Stored(100, 50, 900, 50), false},
        {"width beyond 32 bits", Stored(-2147483647, 0, 2147483647, 600), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No applied case expects -1 in any field, so a field left unwritten is noticed.
        WindowBounds bounds{-1, -1, -1, -1};
        EXPECT_EQ(StoredWindowBounds(c.placement, monitors, &bounds), c.applied);
        // The guard also keeps the subtractions below within 32 bits: the last case would need
        // 2147483647 + 2147483647 = 4294967294.
        if (c.applied) {
            EXPECT_EQ(bounds.x, c.placement.left);
            EXPECT_EQ(bounds.y, c.placement.top);
            EXPECT_EQ(bounds.width, c.placement.right - c.placement.left);
            EXPECT_EQ(bounds.height, c.placement.bottom - c.placement.top);
        }
    }
    // Without any monitor nothing can be seen.
    EXPECT_FALSE(StoredWindowBounds(Stored(100, 50, 900, 650), {}, nullptr));
}

}  // namespace
