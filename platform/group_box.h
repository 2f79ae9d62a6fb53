// A group box: a frame around controls that follow it in the template, with its title set
// into the frame's top line. The line runs through the middle of the title, so it stays
// clear of the controls that the template places a little below the box's top edge.
#pragma once

#include <QGroupBox>

namespace platform {

class GroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit GroupBox(const QString& title, QWidget* parent = nullptr);

    // Where the frame is drawn, in the box's coordinates: its top line runs through the
    // middle of the title.
    QRect FrameRect() const;
    // Where the title is drawn, its background cut out of the top line.
    QRect TitleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
