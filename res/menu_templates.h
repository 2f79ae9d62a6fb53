// The menu templates, one file each; res::Menu finds them by number.
#pragma once

#include "platform/menu_template.h"

namespace res {

extern const platform::MenuTemplate kMenu4;

}  // namespace res
