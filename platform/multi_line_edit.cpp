/*
 * Swaps line ends as text enters and leaves a plain-text box that wraps at its width.
 */
#include "platform/multi_line_edit.h"

namespace platform {

MultiLineEdit::MultiLineEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab moves the focus on instead of typing a tab.
    setTabChangesFocus(true);
}

void MultiLineEdit::SetText(std::u16string_view text) {
    QString lines = QString::fromStdU16String(std::u16string(text));
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(lines);
}

std::u16string MultiLineEdit::Text() const {
    QString text = toPlainText();
    // Text set with bare LF also returns with CR LF: "a\nb" becomes "a\r\nb".
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text.toStdU16String();
}

}  // namespace platform
