// Tests are not checked.
#include "app/zelkor_dlg.h"
#include "framework/app.h"
