#include "res/resources.h"

#include <cstdio>
#include <cstdlib>

#include "platform/dialog.h"
#include "res/control_ids.h"
#include "res/dialog_templates.h"
#include "res/menu_templates.h"

namespace res {
namespace {

// A dialog's OK and Cancel buttons end it with their own numbers.
static_assert(ids::kOk == platform::kIdOK && ids::kCancel == platform::kIdCancel);

struct StringEntry {
    int id;
    std::u16string_view text;
};

constexpr StringEntry kStrings[] = {
    {101, u"О программе(&A)..."},
};

}  // namespace

const platform::DialogTemplate& Dialog(int id) {
    for (const platform::DialogTemplate* dialog :
         {&kDialog100, &kDialog102, &kDialog129, &kDialog130}) {
        if (dialog->id == id) return *dialog;
    }
    std::fprintf(stderr, "no dialog template %d\n", id);
    std::abort();
}

const platform::MenuTemplate& Menu(int id) {
    if (kMenu4.id == id) return kMenu4;
    std::fprintf(stderr, "no menu template %d\n", id);
    std::abort();
}

std::u16string_view String(int id) {
    for (const StringEntry& entry : kStrings) {
        if (entry.id == id) return entry.text;
    }
    return {};
}

}  // namespace res
