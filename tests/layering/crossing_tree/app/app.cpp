// The top layer may use everything below it.
#include "app/zelkor_dlg.h"
#include "framework/app.h"
#include "gamelink/game_link.h"
#include "pages/horse_page.h"
#include "resource.h"
