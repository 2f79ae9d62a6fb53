#include "res/resources.h"

#include <QCoreApplication>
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

// The strings are translated in the context StringTable.
struct StringEntry {
    int id;
    const char* text;
};

constexpr StringEntry kStrings[] = {
    {101, QT_TRANSLATE_NOOP("StringTable", "О программе(&A)...")},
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

QString String(int id) {
    for (const StringEntry& entry : kStrings) {
        if (entry.id == id) return QCoreApplication::translate("StringTable", entry.text);
    }
    return {};
}

}  // namespace res
