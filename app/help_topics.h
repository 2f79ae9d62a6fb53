// The main window's help topics: for each control that explains itself, its number and the
// number of its text in the context help file. Searched from the start; the pair (0, 0)
// ends it. A topic of kNoHelpTopic would mean the control has no help.
#pragma once

#include <cstdint>

struct HelpTopicPair {
    std::uint32_t controlId;
    std::uint32_t topicId;
};

inline constexpr std::uint32_t kNoHelpTopic = 0xFFFFFFFFu;

// The topic numbers are 0x80000000 + 102 × 0x10000 + the control number, the same help
// context numbers the window's template gives its controls.
inline constexpr HelpTopicPair HelpTopicTable[] = {
    {1000, 0x806603E8},  // first day of leave
    {1003, 0x806603EB},  // last working day
    {1001, 0x806603E9},  // last day of leave
    {1004, 0x806603EC},  // first working day
    {1002, 0x806603EA},  // duration
    {1021, 0x806603FD},  // pin
    {1008, 0x806603F0},  // "Настройки"
    {1024, 0x80660400},  // notes
    {1020, 0x806603FC},  // "О программе..."
    {2, 0x80660002},     // "Закрыть"
    {1025, 0x80660401},  // "Календарь..."
    {0, 0},
};
