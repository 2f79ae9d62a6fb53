// The menu templates, one file each; res::Menu finds them by number.
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP, which marks the texts for lupdate

#include "platform/menu_template.h"

namespace res {

extern const platform::MenuTemplate kMenu4;

}  // namespace res
