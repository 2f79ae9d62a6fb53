// A text of the program's own kept as a named constant: the source text (Russian, UTF-8) and
// the context it is translated in. Mark the literal with QT_TRANSLATE_NOOP in the same
// context, so that lupdate finds it:
//     inline constexpr platform::TranslatedText kX{"Context", QT_TRANSLATE_NOOP("Context", "...")};
// The text is translated where it is read, so a translator installed at start-up applies;
// with none installed it is the source text unchanged.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>

namespace platform {

struct TranslatedText {
    const char* context;
    const char* source;

    QString ToQString() const { return QCoreApplication::translate(context, source); }
    std::u16string ToU16String() const { return ToQString().toStdU16String(); }
    operator QString() const { return ToQString(); }
    operator std::u16string() const { return ToU16String(); }
};

}  // namespace platform
