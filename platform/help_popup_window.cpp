/*
 * Shows one small window of wrapped text at a time, near a point of the screen. Show closes a
 * pop-up that is still visible, measures the text, fits the window into the screen's available
 * area and records it in a shared pointer that Current reads. Painting wraps the text again,
 * inside the same margins and border that the measuring added, so the two must change together. A
 * click or a key closes the window, and closing deletes it.
 */
#include "platform/help_popup_window.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "platform/accessibility.h"

namespace platform {
namespace {

constexpr int kBorder = 1;
// Long texts wrap at this many average characters of the pop-up's font.
constexpr int kLineCharacters = 60;

// The QPointer turns null when the pop-up is deleted, which it does by itself on closing, so the
// pointer kept between calls does not dangle.
QPointer<TextPopupWindow>& Shown() {
    static QPointer<TextPopupWindow> popup;
    return popup;
}

// A screen reader reads a tool tip's text as it appears, and so the pop-up's.
QAccessibleInterface* CreatePopupAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("platform::TextPopupWindow") || !object) return nullptr;
    auto* popup = qobject_cast<TextPopupWindow*>(object);
    return popup ? new QAccessibleWidget(popup, QAccessible::ToolTip) : nullptr;
}

}  // namespace

TextPopupWindow::TextPopupWindow(QWidget* owner, const QString& text, const Look& look)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), m_text(text), m_look(look) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The click that closes the pop-up is not passed on to the window beneath.
    setAttribute(Qt::WA_NoMouseReplay);
    setObjectName(QStringLiteral("helpTextPopup"));
    InstallAccessibleFactory(CreatePopupAccessible);
    setAccessibleName(text);
    setFont(look.font);
    if (!m_look.foreground.isValid()) m_look.foreground = palette().color(QPalette::ToolTipText);
    if (!m_look.background.isValid()) m_look.background = palette().color(QPalette::ToolTipBase);
}

TextPopupWindow* TextPopupWindow::Show(QWidget* owner, const QString& text, QPoint topCentre,
                                       const Look& look) {
    if (TextPopupWindow* previous = Current()) previous->close();

    auto* popup = new TextPopupWindow(owner, text, look);
    const QFontMetrics metrics(popup->font());
    QScreen* screen = QGuiApplication::screenAt(topCentre);
    // No screen lies under a point in a gap between monitors or outside them.
    if (!screen) screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    const QMargins frame = look.margins + QMargins(kBorder, kBorder, kBorder, kBorder);

    const int widest = std::min(kLineCharacters * metrics.averageCharWidth(),
                                area.width() - frame.left() - frame.right());
    const QRect textArea =
        metrics.boundingRect(QRect(0, 0, widest, area.height()), Qt::TextWordWrap, text);
    const QSize size = textArea.size().grownBy(frame);

    // Right is limited before left and bottom before top, so a window too large for the area keeps
    // its left edge and first lines in view. With an area of 0 to 1919, a width of 300 and a
    // centre at 1900, the window would span 1750 to 2049 and is moved to 1620 to 1919.
    QRect place(QPoint(topCentre.x() - size.width() / 2, topCentre.y()), size);
    place.moveRight(std::min(place.right(), area.right()));
    place.moveLeft(std::max(place.left(), area.left()));
    place.moveBottom(std::min(place.bottom(), area.bottom()));
    place.moveTop(std::max(place.top(), area.top()));
    popup->setGeometry(place);
    popup->show();
    Shown() = popup;
    return popup;
}

TextPopupWindow* TextPopupWindow::Current() {
    TextPopupWindow* popup = Shown();
    // A closed pop-up can outlive close() until its deferred deletion, so visibility is tested
    // too.
    return popup && popup->isVisible() ? popup : nullptr;
}

void TextPopupWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), m_look.background);
    painter.setPen(m_look.foreground);
    // A one-pixel pen draws the right and bottom edges just outside the rectangle it is given,
    // hence one pixel less.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QMargins frame = m_look.margins + QMargins(kBorder, kBorder, kBorder, kBorder);
    painter.drawText(rect().marginsRemoved(frame), Qt::TextWordWrap, m_text);
}

void TextPopupWindow::mousePressEvent(QMouseEvent* /*event*/) {
    close();
}

void TextPopupWindow::keyPressEvent(QKeyEvent* /*event*/) {
    close();
}

}  // namespace platform
