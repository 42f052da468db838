#pragma once

#include <QWidget>

// Picture1, the status strip. Its horizontal coordinate runs from 0 at the left edge
// to ScaleWidth at the right edge, whatever its size: 79.35 units across its 7935
// twips, one unit 100 twips. The progress bar Shape1 is its child; the bar's width
// is given in these units and whatever lies beyond the strip's edge is clipped.
class StatusStrip : public QWidget
{
    Q_OBJECT

public:
    static constexpr double ScaleWidth = 79.35;

    explicit StatusStrip(QWidget *parent = nullptr);

    // The bar whose width setBarWidth sets (Shape1), already placed inside the strip.
    void setBar(QWidget *bar);

    // Sets the bar's width in the strip's units. A bar narrower than one pixel but
    // wider than 0 still shows one pixel; 0 or less hides it.
    void setBarWidth(double units);
    double barWidth() const { return m_barWidth; }

    // Horizontal strip units converted to pixels of this widget.
    double unitsToPixels(double units) const { return units * width() / ScaleWidth; }

private:
    QWidget *m_bar = nullptr;
    double m_barWidth = 0.0;
};
