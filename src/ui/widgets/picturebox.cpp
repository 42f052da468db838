#include "ui/widgets/picturebox.h"

#include <QPainter>
#include <QtMath>

PictureBox::PictureBox(const QPixmap &picture, const QImage &twice, QWidget *parent)
    : QLabel(parent)
    , m_twice(twice)
{
    // The label keeps the picture at one device pixel per pixel; it sets the box's size
    // and is what assistive technology sees.
    setPixmap(picture);
    resize(picture.size());
}

QPixmap PictureBox::pictureAt(qreal devicePixelRatio) const
{
    QPixmap picture = pixmap();
    if (devicePixelRatio <= 1.0 || m_twice.isNull())
        return picture;
    if (!m_cached.isNull() && qFuzzyCompare(m_cached.devicePixelRatio(), devicePixelRatio))
        return m_cached;

    QImage scaled = m_twice;
    const QSize devicePixels(qCeil(picture.width() * devicePixelRatio), qCeil(picture.height() * devicePixelRatio));
    if (devicePixels != m_twice.size())
        scaled = m_twice.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_cached = QPixmap::fromImage(scaled);
    m_cached.setDevicePixelRatio(devicePixelRatio);
    return m_cached;
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, pictureAt(devicePixelRatioF()));
}
