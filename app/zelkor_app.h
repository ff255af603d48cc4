// The application object: runs the main window modally, then lets the program end.
#pragma once

#include "framework/app.h"

class CZelkorApp : public CWinApp {
public:
    CZelkorApp() = default;
    // Runs the main window until it is closed; false, so no message loop follows.
    bool InitInstance() override;
};
