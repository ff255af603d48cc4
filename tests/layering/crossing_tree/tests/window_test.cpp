// Tests outside their support folder are not checked.
#include "app/zelkor_dlg.h"
#include "framework/app.h"
