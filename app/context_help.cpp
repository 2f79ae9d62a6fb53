/*
 * Shows a help topic as a small text pop-up placed by the middle of a control; it fills in one
 * request and hands it to the platform's help layer.
 */
#include "app/context_help.h"

#include <QRect>
#include <QWidget>

#include "platform/html_help.h"

void ShowHelpPopup(std::uint32_t topic, QWidget* control) {
    // The control's rectangle on the screen, right and bottom edges outside it.
    const QPoint topLeft = control->mapToGlobal(QPoint(0, 0));
    const int left = topLeft.x(), top = topLeft.y();
    const int right = left + control->width(), bottom = top + control->height();

    platform::HelpPopup popup;
    popup.idString = topic;
    // Screen coordinates: a control 100 wide at left 200 gives x = (200 + 300) / 2 = 250.
    popup.pt = QPoint((left + right) / 2, (top + bottom) / 2);
    popup.clrForeground = -1;
    popup.clrBackground = -1;
    popup.rcMargins = QMargins(5, 5, 5, 5);
    popup.pszFont = u"Arial, 8, ,";
    platform::HtmlHelpTextPopup(control, u"readme.chm::/context_help.txt", popup);
}
