// The whole window layer in one include: our thin stand-in for the window framework over the
// Win32 W functions.
#pragma once

#include "framework/app.h"
#include "framework/dialog.h"
#include "framework/file_dialog.h"
#include "framework/gdi.h"
#include "framework/list_ctrl.h"
#include "framework/tab_ctrl.h"
#include "framework/wnd.h"
