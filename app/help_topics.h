// The main window's help topics: for each control that explains itself, its number and the
// number of its text in the context help file. Searched from the start; the pair (0, 0)
// ends it. A topic of kNoHelpTopic would mean the control has no help.
#pragma once

#include <cstdint>

#include "res/control_ids.h"

struct HelpTopicPair {
    std::uint32_t controlId;
    std::uint32_t topicId;
};

inline constexpr std::uint32_t kNoHelpTopic = 0xFFFFFFFFu;

// A control of the main window and its topic: the help context number its template gives it.
constexpr HelpTopicPair MainWindowTopic(int control) {
    return {static_cast<std::uint32_t>(control),
            ids::HelpContext(ids::main_window::kDialog, control)};
}

inline constexpr HelpTopicPair HelpTopicTable[] = {
    MainWindowTopic(ids::main_window::kPickFrom),
    MainWindowTopic(ids::main_window::kPickLastWorkDay),
    MainWindowTopic(ids::main_window::kPickTo),
    MainWindowTopic(ids::main_window::kPickFirstWorkDay),
    MainWindowTopic(ids::main_window::kEditDays),
    MainWindowTopic(ids::main_window::kButtonFixDays),
    MainWindowTopic(ids::main_window::kButtonSettings),
    MainWindowTopic(ids::main_window::kEditNotes),
    MainWindowTopic(ids::main_window::kButtonAbout),
    MainWindowTopic(ids::main_window::kButtonClose),
    MainWindowTopic(ids::main_window::kButtonCalendar),
    {0, 0},
};
