#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

// Window geometry is designed in twips, 1/1440 inch: 15 twips per device-independent
// pixel at 96 dpi. These helpers let layout code be written in the design's units.
inline constexpr double TwipsPerPixel = 15.0;

constexpr int Twips(double twips)
{
    return qRound(twips / TwipsPerPixel);
}

constexpr QPoint TwipsPoint(double left, double top)
{
    return QPoint(Twips(left), Twips(top));
}

constexpr QSize TwipsSize(double width, double height)
{
    return QSize(Twips(width), Twips(height));
}

constexpr QRect TwipsRect(double left, double top, double width, double height)
{
    return QRect(TwipsPoint(left, top), TwipsSize(width, height));
}

constexpr double PixelsToTwips(double pixels)
{
    return pixels * TwipsPerPixel;
}
