// An edit box of several lines. Its text comes and goes with CR LF line ends, the form the
// program's texts use; the box itself shows plain lines.
#pragma once

#include <QPlainTextEdit>
#include <string>
#include <string_view>

namespace platform {

class MultiLineEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MultiLineEdit(QWidget* parent = nullptr);

    void SetText(std::u16string_view text);
    std::u16string Text() const;
};

}  // namespace platform
