#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// Picture2: the surface the archive is drawn on, line by line from its top-left
// corner in its own font, lines cut at its right edge. It repaints itself from the
// text whenever it is uncovered.
class ArchiveSurface : public QWidget
{
    Q_OBJECT

public:
    ArchiveSurface(const QString &archive99Text, QWidget *parent);
    const QStringList &lines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_lines;
};
