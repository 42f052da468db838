#include "ui/widgets/archivesurface.h"

#include "storage/textfile.h"
#include "ui/design/colours.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

ArchiveSurface::ArchiveSurface(const QString &archive99Text, QWidget *parent)
    : QWidget(parent)
    , m_lines(SplitLines(archive99Text))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ArchiveSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(Colours::LightYellow));
    painter.setFont(font());
    painter.setPen(QColor(Colours::Black));

    // Only the lines that reach into the area to repaint: a long archive makes a
    // surface of many thousands of lines.
    const QFontMetricsF metrics(font());
    const double spacing = metrics.lineSpacing();
    const auto first = std::max<qsizetype>(0, qsizetype(event->rect().top() / spacing) - 1);
    for (qsizetype i = first; i < m_lines.size(); ++i) {
        const double top = double(i) * spacing;
        if (top > event->rect().bottom())
            break;
        painter.drawText(QPointF(0, top + metrics.ascent()), m_lines[i]);
    }
}
