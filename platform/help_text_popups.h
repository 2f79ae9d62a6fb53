// The text-pop-up file of a compiled help file: topics, each a line ".topic <number>"
// followed by the topic's text up to the next such line. The number is written in decimal
// or, after "0x", in hex. Line breaks inside a text stay; blank lines around it do not.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace platform {

// The text of the first topic with the number; nothing when the file has none.
std::optional<QString> FindTextPopup(QStringView file, std::uint32_t topic);

}  // namespace platform
