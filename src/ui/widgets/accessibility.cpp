/*
 * Builds the objects through which Qt describes three of the program's controls to screen readers.
 * InstallAccessibleInterfaces registers one factory function, and Qt calls it with a control's
 * class name when it first needs that control's interface. The interfaces of the label and the
 * strip keep no state and read their widget at each request. That of the archive surface also
 * makes a child interface for each row asked for, and keeps a joined copy of the lines for the
 * text calls. The copy is rebuilt when the surface's line revision has moved on, so a change of
 * the lines must raise the revision.
 */
#include "ui/widgets/accessibility.h"

#include "ui/widgets/archivesurface.h"
#include "ui/widgets/clicklabel.h"
#include "ui/widgets/statusstrip.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A view label: a button that is checked while its view is shown.
class ViewLabelInterface : public QAccessibleWidget
{
public:
    explicit ViewLabelInterface(ClickLabel *label)
        : QAccessibleWidget(label, QAccessible::Button)
    {
    }

    ClickLabel *label() const { return static_cast<ClickLabel *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the label wins; without one, the text it shows serves as the
        // name.
        if (t == QAccessible::Name && label()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = label()->isChecked();
        return s;
    }

    // Press is listed first, ahead of what the base class offers, such as setting the focus.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString &actionName) override
    {
        // A press runs the label's own click(), so it sets off what a click does. A disabled label
        // is not clicked: its press goes to the base class, as any other action does.
        if (actionName == pressAction() && label()->isEnabled())
            label()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

// The status strip: a status bar whose name is what it shows, its labels' texts from
// left to right. The labels themselves report each change of their text.
class StatusStripInterface : public QAccessibleWidget
{
public:
    explicit StatusStripInterface(StatusStrip *strip)
        : QAccessibleWidget(strip, QAccessible::StatusBar)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // The name is put together here only while none is set on the strip itself.
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        QList<const QLabel *> labels;
        for (const QLabel *label : widget()->findChildren<const QLabel *>(Qt::FindDirectChildrenOnly)) {
            // isHidden() is true of a label that is itself hidden, not of one whose window is
            // merely not shown yet, so the name is complete even before the strip is on the
            // screen.
            if (!label->isHidden() && !label->text().isEmpty())
                labels.append(label);
        }
        // findChildren() gives the labels in the order of the child list, which need not be their
        // order on the strip: "B" at x 200 and "A" at x 4 must read "A B".
        std::sort(labels.begin(), labels.end(), [](const QLabel *a, const QLabel *b) { return a->x() < b->x(); });
        QStringList texts;
        for (const QLabel *label : labels)
            texts.append(label->text());
        return texts.join(u' ');
    }
};

// One couple of the archive surface's list: named by its line, selectable, focused
// while it is the current line of a surface with the keys.
class ArchiveLineInterface : public QAccessibleInterface
{
public:
    // The row is fixed for the interface's lifetime: it stands for whatever line is at that row
    // now, not for one couple that it follows through the list.
    ArchiveLineInterface(ArchiveSurface *surface, int row)
        : m_surface(surface)
        , m_row(row)
    {
    }

    // The surface may be gone (the pointer is then null) or have fewer lines than when this was
    // made. After a cut from 5 lines to 3, row 4 is invalid until the list is long enough again.
    // The methods below that read a line ask this first.
    bool isValid() const override { return m_surface && m_row < m_surface->lines().size(); }
    // With no QObject behind it, the interface does not go when an object is destroyed;
    // ArchiveSurfaceInterface's destructor removes it.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_surface ? m_surface->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_surface); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value))
            return QString();
        return t == QAccessible::Name ? m_surface->lines()[m_row] : QString();
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // rowRect() answers in the surface's coordinates and accessibility wants the screen's, so
        // the corner is mapped and the size kept.
        const QRect local = m_surface->rowRect(m_row);
        return QRect(m_surface->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.multiSelectable = true;
        s.extSelectable = true;
        s.focusable = true;
        s.readOnly = true;
        s.selected = m_surface->isSelected(m_row);
        // The same two conditions as in ArchiveSurfaceInterface::focusChild(); the two must agree
        // on which line has the focus.
        s.focused = m_surface->hasFocus() && m_surface->currentRow() == m_row;
        // Outside the frame's window onto the surface, the line is scrolled away.
        const QWidget *frame = m_surface->parentWidget();
        // The frame's rectangle in the surface's coordinates. With the surface at y -300 in a
        // frame 200 high, it spans 300 to 499, so a row at 280 to 295 is offscreen. Without a
        // parent the surface's own rectangle is used.
        const QRect shown = frame ? QRect(m_surface->mapFrom(frame, QPoint(0, 0)), frame->size()) : m_surface->rect();
        s.offscreen = !shown.intersects(m_surface->rowRect(m_row));
        return s;
    }

    int row() const { return m_row; }

private:
    QPointer<ArchiveSurface> m_surface;
    int m_row;
};

// The archive surface: a list of the couples, one item a line, which tells what is
// selected (each item's state) and which line is current (the focused item). Also
// read-only multi-line text, the lines joined by line feeds, with no caret and no
// selection of text; the offsets count 16-bit characters. The text and where each of
// its lines begins are kept until the surface's lines change.
class ArchiveSurfaceInterface : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ArchiveSurfaceInterface(ArchiveSurface *surface)
        : QAccessibleWidget(surface, QAccessible::List)
    {
    }

    ~ArchiveSurfaceInterface() override
    {
        // The lines were registered without a QObject, so Qt does not drop them along with the
        // surface; left alone, they would stay registered after it.
        for (const QAccessible::Id id : std::as_const(m_lines))
            QAccessible::deleteAccessibleInterface(id);
    }

    // A copy would hold the same ids and delete the line interfaces a second time.
    ArchiveSurfaceInterface(const ArchiveSurfaceInterface &) = delete;
    ArchiveSurfaceInterface &operator=(const ArchiveSurfaceInterface &) = delete;

    int childCount() const override { return int(surface()->lines().size()); }

    QAccessibleInterface *child(int index) const override
    {
        // m_lines may still hold interfaces of rows the list has lost; this check keeps them from
        // being handed out.
        if (index < 0 || index >= childCount())
            return nullptr;
        // One interface a row, made when first asked for and kept: a screen reader
        // tells items apart by their interfaces.
        if (const auto found = m_lines.constFind(index); found != m_lines.cend())
            return QAccessible::accessibleInterface(found.value());
        auto *line = new ArchiveLineInterface(surface(), index);
        // Registering gives the interface to Qt's cache. Only the id is kept here, for the lookup
        // above and for the destructor.
        m_lines.insert(index, QAccessible::registerAccessibleInterface(line));
        return line;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *line = dynamic_cast<const ArchiveLineInterface *>(child);
        // The cast gives null for a null child or a foreign kind of interface, and the parent
        // check turns away a line of another surface.
        return line && line->parent() == this ? line->row() : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // rowAt() looks at the height alone, so a point to the right of a line's text still finds
        // the line; above or below the list there is no child.
        const qsizetype row = surface()->rowAt(surface()->mapFromGlobal(QPoint(x, y)));
        return row >= 0 ? child(int(row)) : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        if (surface()->hasFocus() && surface()->currentRow() >= 0)
            return child(int(surface()->currentRow()));
        return QAccessibleWidget::focusChild();
    }

    ArchiveSurface *surface() const { return static_cast<ArchiveSurface *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast matters: the text interface is the second base class, at another address than
        // the object's first, and a void pointer made from plain `this` would be read as the wrong
        // type.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return allText();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const int start = std::clamp(startOffset, 0, characterCount());
        // The end is held to at least the start, so a reversed range gives an empty string: 5 to 2
        // becomes 5 to 5.
        const int end = std::clamp(endOffset, start, characterCount());
        return allText().mid(start, end - start);
    }
    // Counts the line feeds between the lines but none after the last: "AB" and "CD" make 5.
    int characterCount() const override { return int(allText().size()); }

    QRect characterRect(int offset) const override
    {
        const QFontMetricsF metrics(surface()->font());
        const auto [line, column] = lineAndColumn(offset);
        // value() rather than an index, because lineAndColumn() can name the line after the last;
        // that reads as an empty string.
        const QString &lineText = surface()->lines().value(line);
        const double left = metrics.horizontalAdvance(lineText.left(column));
        // At a line feed or the end of the text there is no character to measure, so the rectangle
        // is 1 wide.
        const double width = column < lineText.size() ? metrics.horizontalAdvance(lineText.at(column)) : 1.0;
        const QRectF local(left, surface()->listTop() + line * metrics.lineSpacing(), width, metrics.lineSpacing());
        return QRect(surface()->mapToGlobal(local.topLeft().toPoint()), local.size().toSize());
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        const QFontMetricsF metrics(surface()->font());
        const QPoint local = surface()->mapFromGlobal(point);
        const qsizetype line = surface()->rowAt(local);
        // Must come before the lookups below, which take the line as an index.
        if (line < 0)
            return -1;
        const int offset = lineStarts()[std::size_t(line)];
        const QString &lineText = surface()->lines()[line];
        // Finds the first character whose right edge lies beyond the point. With characters 8 wide
        // and x at 20, the edges 8, 16 and 24 give column 2. A point left of the text gives column
        // 0, one past its right end the offset just after the line's last character.
        for (int column = 0; column < lineText.size(); ++column) {
            if (metrics.horizontalAdvance(lineText.left(column + 1)) > local.x())
                return offset + column;
        }
        return offset + int(lineText.size());
    }

    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        // The whole text is reported as a single run without attributes.
        return QString();
    }

private:
    // The lines as they are now (the window removes and brings back lines), joined,
    // and the offset each of them begins at.
    const QString &allText() const
    {
        keepText();
        return m_text;
    }
    const std::vector<int> &lineStarts() const
    {
        keepText();
        return m_starts;
    }
    void keepText() const
    {
        // m_textKept makes the first call build the text even if the surface's revision equals the
        // initial 0.
        if (m_textRevision == surface()->linesRevision() && m_textKept)
            return;
        const QStringList &lines = surface()->lines();
        m_text = lines.join(u'\n');
        m_starts.clear();
        m_starts.reserve(std::size_t(lines.size()));
        int start = 0;
        for (const QString &line : lines) {
            m_starts.push_back(start);
            // One more for the line feed: "AB", "C" and "DEF" begin at 0, 3 and 5.
            start += int(line.size()) + 1;
        }
        m_textRevision = surface()->linesRevision();
        m_textKept = true;
    }

    // The line an offset falls in and its column in that line; past the end, the
    // line after the last.
    std::pair<int, int> lineAndColumn(int offset) const
    {
        const std::vector<int> &starts = lineStarts();
        const auto after = std::upper_bound(starts.cbegin(), starts.cend(), offset);
        if (after == starts.cbegin())
            return {0, 0};
        const int line = int(after - starts.cbegin()) - 1;
        const int column = offset - starts[std::size_t(line)];
        if (column > surface()->lines()[line].size())
            return {line + 1, 0};
        return {line, column};
    }

    // From row to the id of its interface. Entries outlive a shortening of the list and serve
    // again when the row comes back.
    mutable QHash<int, QAccessible::Id> m_lines;
    mutable QString m_text;
    mutable std::vector<int> m_starts;
    mutable quint64 m_textRevision = 0;
    mutable bool m_textKept = false;
};

// Qt tries an object's own class name first and then those of its base classes; null lets it go on
// looking. The names are compared as strings, so renaming one of these classes without changing it
// here would silently bring back Qt's built-in description.
QAccessibleInterface *HurmilaInterfaces(const QString &className, QObject *object)
{
    if (className == u"ClickLabel"_s)
        return new ViewLabelInterface(static_cast<ClickLabel *>(object));
    if (className == u"StatusStrip"_s)
        return new StatusStripInterface(static_cast<StatusStrip *>(object));
    if (className == u"ArchiveSurface"_s)
        return new ArchiveSurfaceInterface(static_cast<ArchiveSurface *>(object));
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces()
{
    // The initialiser of a local static runs once, so later calls do not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(HurmilaInterfaces);
        return true;
    }();
    Q_UNUSED(installed);
}
