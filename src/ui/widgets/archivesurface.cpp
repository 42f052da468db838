/*
 * Shows the archive's lines as a list with multiple selection, a current line and an anchor from
 * which ranges extend. m_selected holds one flag a line and m_selectedCount their number; whatever
 * changes one must change the other. Keys and clicks set the selection through selectRange() or
 * setSelected(), then move the current line with setCurrent(), and finish with changed(), which
 * repaints and emits the signal. The widget does not scroll itself: it emits rowToShow, and
 * setListTop() moves the list. Painting, hit testing and row rectangles all reckon from that top
 * and the font's line spacing.
 */
#include "ui/widgets/archivesurface.h"

#include "core/archive.h"
#include "ui/design/colours.h"
#include "ui/design/contrast.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Used by both navigate() and event(), so the keys claimed from the shortcuts are the ones
// navigate() handles.
bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Space:
        return true;
    default:
        return false;
    }
}

// Tells a listening screen reader of a change of the list, or of its line `child`.
void Tell(QWidget *surface, QAccessible::Event change, int child = -1)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(surface, change);
    // The child number is the row, which ArchiveSurfaceInterface::child() turns into that line's
    // interface; without one the event concerns the whole list.
    if (child >= 0)
        event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

} // namespace

// The flags are sized from m_lines, so m_lines must be declared before m_selected in the class:
// members are initialised in that order.
ArchiveSurface::ArchiveSurface(const QString &archive99Text, QWidget *parent)
    : QWidget(parent)
    , m_lines(ArchiveLines(archive99Text))
    , m_selected(std::size_t(m_lines.size()), false)
{
    // Qt then leaves the background unpainted, so paintEvent() has to fill the whole area it is
    // given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab and a click give it the keys, as a list; the wheel does not move the focus.
    setFocusPolicy(Qt::StrongFocus);
}

void ArchiveSurface::setLines(const QStringList &lines)
{
    m_lines = lines;
    // Tells ArchiveSurfaceInterface that its kept text is out of date; it must be raised before
    // the reorder event below, on which a screen reader may ask for the text.
    ++m_linesRevision;
    m_selected.assign(std::size_t(m_lines.size()), false);
    m_selectedCount = 0;
    m_anchor = -1;
    // The current line keeps its number if it can: row 9 of a list cut to 5 lines becomes row 4,
    // and -1 (none) stays -1.
    m_current = m_lines.isEmpty() ? -1 : std::min(m_current, m_lines.size() - 1);
    Tell(this, QAccessible::ObjectReorder);
    changed();
    if (m_current >= 0)
        setCurrent(m_current);
}

QList<qsizetype> ArchiveSurface::selectedRows() const
{
    QList<qsizetype> rows;
    rows.reserve(m_selectedCount);
    // Rows come out in ascending order, and the search ends once as many are found as are
    // selected.
    for (qsizetype row = 0; row < m_lines.size() && rows.size() < m_selectedCount; ++row) {
        if (m_selected[std::size_t(row)])
            rows.append(row);
    }
    return rows;
}

bool ArchiveSurface::isSelected(qsizetype row) const
{
    return row >= 0 && row < m_lines.size() && m_selected[std::size_t(row)];
}

// The row must exist; it is not checked here. Does not emit selectionChanged: the caller ends with
// changed().
void ArchiveSurface::setSelected(qsizetype row, bool selected)
{
    // Without this, setting a flag twice would count the row twice.
    if (m_selected[std::size_t(row)] == selected)
        return;
    m_selected[std::size_t(row)] = selected;
    m_selectedCount += selected ? 1 : -1;
    Tell(this, selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove, int(row));
}

// Rows outside the list are skipped and repeated ones count once: 2, 2 and 9 in a list of 5 lines
// select row 2 alone. A current row outside the list leaves the current line and the anchor as
// they were.
void ArchiveSurface::selectRows(const QList<qsizetype> &rows, qsizetype current)
{
    clearSelection();
    for (const qsizetype row : rows) {
        if (row >= 0 && row < m_lines.size())
            setSelected(row, true);
    }
    if (current >= 0 && current < m_lines.size()) {
        m_anchor = current;
        setCurrent(current);
    }
    changed();
}

void ArchiveSurface::selectAll()
{
    for (qsizetype row = 0; row < m_lines.size(); ++row)
        m_selected[std::size_t(row)] = true;
    m_selectedCount = m_lines.size();
    // One event for the whole list instead of one a row.
    Tell(this, QAccessible::SelectionWithin);
    changed();
}

void ArchiveSurface::clearSelection()
{
    if (m_selectedCount == 0)
        return;
    std::fill(m_selected.begin(), m_selected.end(), false);
    m_selectedCount = 0;
    Tell(this, QAccessible::SelectionWithin);
    changed();
}

// Replaces the whole selection with the rows between the two, both included and in either order:
// from 7 to 3 selects 3 to 7, five rows. Both must exist, and the caller ends with changed().
void ArchiveSurface::selectRange(qsizetype from, qsizetype to)
{
    std::fill(m_selected.begin(), m_selected.end(), false);
    m_selectedCount = 0;
    const auto [first, last] = std::minmax(from, to);
    for (qsizetype row = first; row <= last; ++row)
        m_selected[std::size_t(row)] = true;
    m_selectedCount = last - first + 1;
    Tell(this, QAccessible::SelectionWithin);
}

void ArchiveSurface::setCurrent(qsizetype row)
{
    m_current = row;
    const QRect rect = rowRect(row);
    // Given from the list's own top, whatever the scrolling, with the end exclusive (QRect's
    // bottom is the last pixel inside). At a spacing of 15.5, row 2 gives 31 and 47. Emitted
    // before the focus event, so a directly connected slot has already moved the list when a
    // screen reader asks where the line is.
    emit rowToShow(rect.top() - m_listTop, rect.bottom() + 1 - m_listTop);
    if (hasFocus())
        Tell(this, QAccessible::Focus, int(row));
    update();
}

void ArchiveSurface::changed()
{
    update();
    emit selectionChanged();
}

double ArchiveSurface::lineSpacing() const
{
    return QFontMetricsF(font()).lineSpacing();
}

void ArchiveSurface::setListTop(int top)
{
    if (top == m_listTop)
        return;
    m_listTop = top;
    update();
}

qsizetype ArchiveSurface::rowAt(const QPoint &point) const
{
    const int y = point.y() - m_listTop;
    // Tested before the division, which rounds towards zero: 5 pixels above the list would
    // otherwise count as row 0.
    if (y < 0)
        return -1;
    const auto row = qsizetype(y / lineSpacing());
    return row < m_lines.size() ? row : -1;
}

QRect ArchiveSurface::rowRect(qsizetype row) const
{
    const double spacing = lineSpacing();
    // Spacing can be fractional, so the rectangle is rounded outwards and no gap shows between
    // selected rows. At 15.5, row 0 covers 0 to 15 and row 1 covers 15 to 30, sharing a pixel.
    const int top = int(std::floor(double(row) * spacing));
    const int bottom = int(std::ceil(double(row + 1) * spacing));
    return QRect(0, m_listTop + top, width(), bottom - top);
}

int ArchiveSurface::rowsPerPage() const
{
    // One less than fits, so a line of the old page stays in view: height 200 at spacing 16 gives
    // 11. At least 1, or the page keys would not move in a low window.
    return std::max(1, int(height() / lineSpacing()) - 1);
}

QColor ArchiveSurface::selectionColour(QPalette::ColorGroup group) const
{
    // The fill is derived from the highlight and the text colour of the same group, so the two
    // must be used as a pair, as paintEvent() does.
    return BackgroundWithContrast(palette().color(group, QPalette::Highlight), selectedTextColour(group), 4.5);
}

QColor ArchiveSurface::selectedTextColour(QPalette::ColorGroup group) const
{
    return palette().color(group, QPalette::HighlightedText);
}

// True means the key is used up, even when the list is empty; false leaves it to the caller.
bool ArchiveSurface::navigate(int key, Qt::KeyboardModifiers modifiers)
{
    if (!IsNavigationKey(key))
        return false;
    if (m_lines.isEmpty())
        return true;
    const qsizetype last = m_lines.size() - 1;
    const qsizetype from = m_current < 0 ? 0 : m_current;
    qsizetype to = from;
    switch (key) {
    // clang-format off
    case Qt::Key_Up:       to = m_current < 0 ? 0 : from - 1; break;
    case Qt::Key_Down:     to = m_current < 0 ? 0 : from + 1; break;
    case Qt::Key_PageUp:   to = from - rowsPerPage(); break;
    case Qt::Key_PageDown: to = from + rowsPerPage(); break;
    case Qt::Key_Home:     to = 0; break;
    case Qt::Key_End:      to = last; break;
    default:               break; // Space: the current line itself
        // clang-format on
    }
    // Keeps the target in the list, as the calls below require: from row 8 of 10, a page of 11
    // gives 19 and then 9.
    to = std::clamp<qsizetype>(to, 0, last);

    if (key == Qt::Key_Space) {
        // Ctrl+Space toggles the line; Space without Ctrl adds it and leaves the others selected.
        if (modifiers & Qt::ControlModifier)
            setSelected(to, !isSelected(to));
        else if (!isSelected(to))
            setSelected(to, true);
        m_anchor = to;
        setCurrent(to);
        changed();
        return true;
    }
    // The anchor stays put while Shift is held, so the range grows and shrinks: from 4, two steps
    // down select 4 to 6, and one back up 4 to 5. With Ctrl alone, only the current line moves.
    if (modifiers & Qt::ShiftModifier) {
        if (m_anchor < 0)
            m_anchor = from;
        selectRange(m_anchor, to);
    } else if (!(modifiers & Qt::ControlModifier)) {
        selectRange(to, to);
        m_anchor = to;
    }
    setCurrent(to);
    changed();
    return true;
}

bool ArchiveSurface::event(QEvent *event)
{
    // With the keys, the navigation keys are the list's, not the window's shortcuts
    // that scroll it.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Arrow keys can carry the keypad modifier, which must not count as a modifier here. With
        // Alt or Meta the key is left to the shortcuts.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (IsNavigationKey(key->key()) && !(modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier))) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void ArchiveSurface::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The same test as in event(): a key claimed there arrives here as an ordinary key press.
    if (!(modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)) && navigate(event->key(), modifiers)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ArchiveSurface::mousePressEvent(QMouseEvent *event)
{
    const qsizetype row = rowAt(event->position().toPoint());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->button() == Qt::RightButton) {
        // The menu that follows is for what was clicked: a line outside the selection
        // becomes the selection.
        if (row >= 0 && !isSelected(row)) {
            selectRange(row, row);
            m_anchor = row;
            setCurrent(row);
            changed();
        }
        event->ignore(); // the context menu is the window's
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (row < 0) {
        // A plain click below the last line clears the selection; with Ctrl or Shift held it is
        // kept.
        if (!(modifiers & (Qt::ControlModifier | Qt::ShiftModifier)))
            clearSelection();
        return;
    }
    if (modifiers & Qt::ShiftModifier) {
        // A range with no anchor yet starts at the current line, or at the clicked one if there is
        // none.
        if (m_anchor < 0)
            m_anchor = m_current < 0 ? row : m_current;
        selectRange(m_anchor, row);
    } else if (modifiers & Qt::ControlModifier) {
        setSelected(row, !isSelected(row));
        m_anchor = row;
    } else {
        selectRange(row, row);
        m_anchor = row;
    }
    setCurrent(row);
    changed();
}

void ArchiveSurface::focusInEvent(QFocusEvent *event)
{
    // A list that gets the keys shows where they act: the current line, or the first
    // line in view.
    if (m_current < 0 && !m_lines.isEmpty()) {
        const int visibleTop = std::max(0, -m_listTop);
        // Rounded up to the first line wholly in view: with the list's top at -40 and a spacing of
        // 16, 2.5 becomes row 3. The selection and the anchor are not touched.
        m_current = std::min(m_lines.size() - 1, qsizetype(std::ceil(visibleTop / lineSpacing())));
    }
    QWidget::focusInEvent(event);
    if (m_current >= 0)
        Tell(this, QAccessible::Focus, int(m_current));
    update();
}

void ArchiveSurface::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void ArchiveSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(Colours::LightYellow));
    painter.setFont(font());

    // Only the lines that reach into the area to repaint, found from the list's place.
    const QFontMetricsF metrics(font());
    const double spacing = metrics.lineSpacing();
    const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QColor selection = selectionColour(group);
    const QColor selectedText = selectedTextColour(group);
    const double areaTop = event->rect().top() - m_listTop;
    const double areaBottom = event->rect().bottom() - m_listTop;
    // One row early, because a row's rounded rectangle can reach a pixel into the next row's.
    const auto first = std::max<qsizetype>(0, qsizetype(areaTop / spacing) - 1);
    for (qsizetype i = first; i < m_lines.size(); ++i) {
        const double top = double(i) * spacing;
        if (top > areaBottom)
            break;
        const bool selected = m_selected[std::size_t(i)];
        if (selected)
            painter.fillRect(rowRect(i), selection);
        painter.setPen(selected ? selectedText : QColor(Colours::Black));
        // drawText() takes the baseline, hence the ascent below the row's top.
        painter.drawText(QPointF(0, m_listTop + top + metrics.ascent()), m_lines[i]);
    }

    // The current line's frame: dotted, in the list's text colour, which stands out
    // from the yellow and from the selection alike (the style's own frame is faint).
    if (hasFocus() && m_current >= 0) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(Colours::Black), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // Drawn after all rows, so the next row's fill cannot cover its lower edge. A 1-pixel pen
        // draws one pixel beyond the width and height, hence the -1s.
        painter.drawRect(rowRect(m_current).adjusted(0, 0, -1, -1));
    }
}
