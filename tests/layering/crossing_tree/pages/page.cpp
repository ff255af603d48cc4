// A page that opens the settings file itself.
#include "app/settings_file.h"
#include "framework/dialog.h"
#include "presentation/cell_format.h"
#include "resources/resource.h"
