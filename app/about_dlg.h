// The About box: the program's banner and an OK button, built from dialog template 100.
#pragma once

#include "platform/dialog.h"

class CAboutDlg : public platform::Dialog {
    Q_OBJECT

public:
    // Runs over the main window.
    CAboutDlg();
};
