#pragma once

#include <QGroupBox>

// A frame that groups controls: an etched line around its area with the caption set
// into the top line at the left. Its inside is its own background colour throughout
// (SetBackColour); the caption is drawn in the window-text colour of its palette.
class FrameBox : public QGroupBox
{
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override;
};
