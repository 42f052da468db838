#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>

// A picture box that sizes itself to its picture and stays sharp on screens of more
// than one device pixel per pixel: at one it shows the picture exactly as drawn, pixel
// for pixel; above that it draws a version of the picture at twice the size, brought
// to the screen's device pixels.
class PictureBox : public QLabel
{
    Q_OBJECT

public:
    // `picture` is the picture at one device pixel per pixel, `twice` the same picture
    // at twice its width and height.
    PictureBox(const QPixmap &picture, const QImage &twice, QWidget *parent = nullptr);

    // What the box shows at `devicePixelRatio` device pixels per pixel: a pixmap of
    // that ratio covering the picture's size in pixels.
    QPixmap pictureAt(qreal devicePixelRatio) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_twice;
    mutable QPixmap m_cached; // pictureAt() for the ratio last painted at
};
