#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

// Picture2: the window onto the archive's list of couples. It is as tall as the frame
// it lies in, whatever the archive's length, and draws the lines in view only, one
// under the other in its own font from where the list is scrolled to (listTop), each
// from its left edge and cut at its right edge.
//
// Its lines can be selected as in a list: a click selects a line, Ctrl+click adds or
// takes away one, Shift+click selects the lines from the last one clicked; the keys
// move the current line (Up, Down, Page Up, Page Down, Home, End; with Shift the
// selection grows from where it began, with Ctrl only the current line moves) and
// Space selects it (Ctrl+Space adds or takes it away). Selected lines are drawn in the
// system's selection colours (darkened where their text would not stand out), the
// current line framed in the list's text colour while the surface has the keyboard
// focus; a surface with nothing selected looks as it always did.
class ArchiveSurface : public QWidget
{
    Q_OBJECT

public:
    ArchiveSurface(const QString &archive99Text, QWidget *parent);

    const QStringList &lines() const { return m_lines; }
    // Counts the changes of lines(), for what is computed from them and kept.
    quint64 linesRevision() const { return m_linesRevision; }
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

    // Where the list's first line begins, in the surface's own coordinates: below its
    // top edge at first, above it (negative) as the list is scrolled down.
    int listTop() const { return m_listTop; }
    void setListTop(int top);

    // The line at a point of the surface (-1 above the first and below the last one),
    // and a line's place on the surface, which is outside it for a line not in view.
    qsizetype rowAt(const QPoint &point) const;
    QRect rowRect(qsizetype row) const;
    // The rows the surface shows at once.
    int rowsPerPage() const;

    // The selection's colours in a colour group of the surface's palette: the
    // palette's own, the background darkened or lightened until the text on it has a
    // contrast of at least 4.5.
    QColor selectionColour(QPalette::ColorGroup group) const;
    QColor selectedTextColour(QPalette::ColorGroup group) const;

signals:
    // The line at these heights of the list (from its first line's top) should be
    // scrolled into view.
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
    quint64 m_linesRevision = 0;
    int m_listTop = 0;
    std::vector<bool> m_selected;
    qsizetype m_selectedCount = 0;
    qsizetype m_current = -1;
    qsizetype m_anchor = -1; // where a Shift selection begins
};
