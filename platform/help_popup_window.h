// A text pop-up of the help: a small frameless window with a thin border whose top centre
// sits at a point of the screen, kept inside the screen. It is a pop-up of the toolkit: it
// takes the keyboard and the mouse while it is shown, so the click or key that closes it
// does nothing else. One is shown at a time; it closes itself. Screen readers meet it as a
// tool tip whose name is its text, read out as it appears.
#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QWidget>

namespace platform {

class TextPopupWindow : public QWidget {
    Q_OBJECT

public:
    struct Look {
        QFont font;
        QColor foreground;  // invalid: the toolkit's colour for tool tips
        QColor background;
        QMargins margins;  // between the border and the text
    };

    // Closes the pop-up that is shown, if any, and shows this one.
    static TextPopupWindow* Show(QWidget* owner, const QString& text, QPoint topCentre,
                                 const Look& look);

    // The pop-up that is shown, or null.
    static TextPopupWindow* Current();

    QString Text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TextPopupWindow(QWidget* owner, const QString& text, const Look& look);

    QString m_text;
    Look m_look;
};

}  // namespace platform
