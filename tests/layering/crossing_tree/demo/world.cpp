// The simulated game reaching for the pages.
#include "demo/world.h"
#include "pages/page_kind.h"
#include "resources/resource.h"
