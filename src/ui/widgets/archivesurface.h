#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

// Picture2: the surface the archive is drawn on, line by line from its top-left
// corner in its own font, lines cut at its right edge. It repaints itself from the
// text whenever it is uncovered.
//
// Its lines can be selected as in a list: a click selects a line, Ctrl+click adds or
// takes away one, Shift+click selects the lines from the last one clicked; the keys
// move the current line (Up, Down, Page Up, Page Down, Home, End; with Shift the
// selection grows from where it began, with Ctrl only the current line moves) and
// Space selects it (Ctrl+Space adds or takes it away). Selected lines are drawn in the
// system's selection colours, the current line framed while the surface has the
// keyboard focus; a surface with nothing selected looks as it always did.
class ArchiveSurface : public QWidget
{
    Q_OBJECT

public:
    ArchiveSurface(const QString &archive99Text, QWidget *parent);

    const QStringList &lines() const { return m_lines; }
    // Shows other lines: the selection goes, and the current line stays where it was
    // (the last line, when there are fewer now).
    void setLines(const QStringList &lines);

    // The selected lines, in order, and the current line (-1: none).
    QList<qsizetype> selectedRows() const;
    bool hasSelection() const { return m_selectedCount > 0; }
    bool isSelected(qsizetype row) const;
    qsizetype currentRow() const { return m_current; }
    // Selects just these rows and makes `current` the current line, shown.
    void selectRows(const QList<qsizetype> &rows, qsizetype current);
    void selectAll();
    void clearSelection();

    // A navigation key with its modifiers, as the surface takes it when it has the
    // keyboard focus: moves the current line and the selection. False when the key
    // is not one of the surface's.
    bool navigate(int key, Qt::KeyboardModifiers modifiers);

    // The line at a point of the surface (-1 below the last one), and a line's place.
    qsizetype rowAt(const QPoint &point) const;
    QRect rowRect(qsizetype row) const;
    // The rows the frame around the surface shows at once.
    int rowsPerPage() const;

signals:
    // The line at these heights of the surface should be scrolled into view.
    void rowToShow(int top, int bottom);
    void selectionChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    double lineSpacing() const;
    void setSelected(qsizetype row, bool selected);
    void selectRange(qsizetype from, qsizetype to);
    // Makes `row` the current line, shows it, and tells a screen reader.
    void setCurrent(qsizetype row);
    void changed();

    QStringList m_lines;
    std::vector<bool> m_selected;
    qsizetype m_selectedCount = 0;
    qsizetype m_current = -1;
    qsizetype m_anchor = -1; // where a Shift selection begins
};
