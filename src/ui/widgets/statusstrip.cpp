#include "ui/widgets/statusstrip.h"

#include <QtMath>

#include <algorithm>

StatusStrip::StatusStrip(QWidget *parent)
    : QWidget(parent)
{
}

void StatusStrip::setBar(QWidget *bar)
{
    m_bar = bar;
    m_barWidth = bar->width() * ScaleWidth / width();
}

void StatusStrip::setBarWidth(double units)
{
    m_barWidth = units;
    if (!m_bar)
        return;
    const double pixels = unitsToPixels(units);
    if (!(pixels > 0.0)) {
        m_bar->hide();
        return;
    }
    // The widest bar (100 units) still fits comfortably in an int of pixels; clamp
    // anything larger to a bar that covers the strip several times over.
    const double clamped = std::min(pixels, 8.0 * width() + 1.0);
    m_bar->resize(std::max(1, qRound(clamped)), m_bar->height());
    m_bar->show();
}
