// The dialog templates, one file each; res::Dialog finds them by number.
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP, which marks the texts for lupdate

#include "platform/dialog_template.h"

namespace res {

extern const platform::DialogTemplate kDialog100;
extern const platform::DialogTemplate kDialog102;
extern const platform::DialogTemplate kDialog129;
extern const platform::DialogTemplate kDialog130;

}  // namespace res
