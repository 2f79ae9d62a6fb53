// The main window's context help: a topic's text from the help file "readme.chm" shown in
// a small pop-up under the centre of the control it explains.
#pragma once

#include <cstdint>

class QWidget;

// Shows the topic's pop-up for the control. A missing help file or topic shows nothing.
void ShowHelpPopup(std::uint32_t topic, QWidget* control);
