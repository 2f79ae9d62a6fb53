// The message boxes' icons, drawn here so that they look the same on every desktop and
// at every scale (the toolkit's own standard icons depend on the installed icon theme).
#pragma once

#include <QIcon>

#include "platform/message_box.h"

namespace platform {

QIcon StandardIcon(MessageIcon icon);

}  // namespace platform
