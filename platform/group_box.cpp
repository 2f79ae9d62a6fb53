#include "platform/group_box.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace platform {
namespace {

// Space between the frame's left edge and the title, and on each side of the title.
constexpr int kTitleIndent = 6;
constexpr int kTitlePadding = 2;

}  // namespace

GroupBox::GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

QRect GroupBox::FrameRect() const {
    return rect().adjusted(0, fontMetrics().height() / 2, 0, 0);
}

QRect GroupBox::TitleRect() const {
    if (title().isEmpty()) return {};
    const int width = fontMetrics().horizontalAdvance(title()) + 2 * kTitlePadding;
    return QRect(kTitleIndent, 0, std::min(width, rect().width() - 2 * kTitleIndent),
                 fontMetrics().height());
}

void GroupBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // An etched line of its own: the styles' group box frames start below the title.
    qDrawShadeRect(&painter, FrameRect(), palette(), true, 1, 0);

    const QRect title = TitleRect();
    if (title.isEmpty()) return;
    painter.fillRect(title, palette().brush(backgroundRole()));
    style()->drawItemText(&painter, title, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), this->title(), QPalette::WindowText);
}

}  // namespace platform
