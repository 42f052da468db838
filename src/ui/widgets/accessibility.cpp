#include "ui/widgets/accessibility.h"

#include "ui/widgets/archivesurface.h"
#include "ui/widgets/clicklabel.h"
#include "ui/widgets/statusstrip.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>
#include <utility>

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

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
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
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        QList<const QLabel *> labels;
        for (const QLabel *label : widget()->findChildren<const QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (!label->isHidden() && !label->text().isEmpty())
                labels.append(label);
        }
        std::sort(labels.begin(), labels.end(),
                  [](const QLabel *a, const QLabel *b) { return a->x() < b->x(); });
        QStringList texts;
        for (const QLabel *label : labels)
            texts.append(label->text());
        return texts.join(u' ');
    }
};

// The archive surface: read-only multi-line text, the archive's lines joined by line
// feeds. No caret and no selection; the offsets count 16-bit characters.
class ArchiveSurfaceInterface : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ArchiveSurfaceInterface(ArchiveSurface *surface)
        : QAccessibleWidget(surface, QAccessible::StaticText)
        , m_text(surface->lines().join(u'\n'))
    {
    }

    ArchiveSurface *surface() const { return static_cast<ArchiveSurface *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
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
            return m_text;
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const int start = std::clamp(startOffset, 0, characterCount());
        const int end = std::clamp(endOffset, start, characterCount());
        return m_text.mid(start, end - start);
    }
    int characterCount() const override { return int(m_text.size()); }

    QRect characterRect(int offset) const override
    {
        const QFontMetricsF metrics(surface()->font());
        const auto [line, column] = lineAndColumn(offset);
        const QString &lineText = surface()->lines().value(line);
        const double left = metrics.horizontalAdvance(lineText.left(column));
        const double width = column < lineText.size() ? metrics.horizontalAdvance(lineText.at(column)) : 1.0;
        const QRectF local(left, line * metrics.lineSpacing(), width, metrics.lineSpacing());
        return QRect(surface()->mapToGlobal(local.topLeft().toPoint()), local.size().toSize());
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        const QFontMetricsF metrics(surface()->font());
        const QPoint local = surface()->mapFromGlobal(point);
        const QStringList &lines = surface()->lines();
        const int line = int(local.y() / metrics.lineSpacing());
        if (local.y() < 0 || line >= lines.size())
            return -1;
        int offset = 0;
        for (int i = 0; i < line; ++i)
            offset += int(lines[i].size()) + 1;
        const QString &lineText = lines[line];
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
        return QString();
    }

private:
    // The line an offset falls in and its column in that line.
    std::pair<int, int> lineAndColumn(int offset) const
    {
        int line = 0;
        int start = 0;
        for (const QString &lineText : surface()->lines()) {
            if (offset <= start + lineText.size())
                return {line, offset - start};
            start += int(lineText.size()) + 1;
            ++line;
        }
        return {line, 0};
    }

    QString m_text;
};

QAccessibleInterface *HurmilaInterfaces(const QString &className, QObject *object)
{
    // The 99% window is a window of its own (Qt would present a plain widget as a
    // filler), and the frame round its list a pane, not the window frame a screen
    // reader takes a frame for.
    if (className == u"CouplesWindow"_s)
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    if (className == u"QFrame"_s && object->objectName() == u"Picture1"_s
        && object->parent() && object->parent()->inherits("CouplesWindow"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Pane);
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
    static const bool installed = [] {
        QAccessible::installFactory(HurmilaInterfaces);
        return true;
    }();
    Q_UNUSED(installed);
}
