/*
 * Builds a JSON tree of the visible top-level windows from Qt's accessibility interfaces and hands
 * it to the page's overlay script. An event filter on the application turns widget events into
 * requests on a single timer, and the timer's end walks the windows and sends the tree if it
 * differs from the last one sent. In the other direction the page calls back with a node's id,
 * which is looked up again and acted on from the event loop. The application object must exist
 * before the mirror is started.
 */
#include "ui/web/webaccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <emscripten.h>
#include <emscripten/bind.h>

using namespace Qt::StringLiterals;

// clang-format off
EM_JS(void, hurmila_access_mirror, (const char *json), {
    if (window.hurmilaOverlay)
        window.hurmilaOverlay.mirror(JSON.parse(UTF8ToString(json)));
});
// clang-format on

namespace {

// Deeper than any window of the program goes; a guard against a cycle.
constexpr int MaxDepth = 32;

// Makes a global rectangle relative to the screen's corner: with the origin at (100, 50), one at
// (110, 70) is sent as 10, 20 and its unchanged width and height.
QJsonArray RectOf(const QRect &rect, const QPoint &origin)
{
    return QJsonArray{rect.x() - origin.x(), rect.y() - origin.y(), rect.width(), rect.height()};
}

// Describes one interface and, by recursion, what is below it. The caller passes a non-null
// interface; optional texts and an empty child list are left out of the node.
QJsonObject NodeOf(QAccessibleInterface *iface, const QPoint &origin, int depth)
{
    const QAccessible::State state = iface->state();
    // The id goes as a double because it is unsigned 32-bit: a double holds each such value
    // exactly, while an int would turn the upper half negative. The page gives the same number
    // back to AccessAction.
    QJsonObject node{
        {u"id"_s, double(QAccessible::uniqueId(iface))},
        {u"role"_s, int(iface->role())},
        {u"name"_s, iface->text(QAccessible::Name)},
        {u"rect"_s, RectOf(iface->rect(), origin)},
    };
    if (const QString description = iface->text(QAccessible::Description); !description.isEmpty())
        node.insert(u"description"_s, description);
    if (const QString value = iface->text(QAccessible::Value); !value.isEmpty())
        node.insert(u"value"_s, value);
    if (QAccessibleValueInterface *value = iface->valueInterface()) {
        node.insert(u"current"_s, value->currentValue().toDouble());
        node.insert(u"minimum"_s, value->minimumValue().toDouble());
        node.insert(u"maximum"_s, value->maximumValue().toDouble());
    }
    QJsonObject flags;
    // Only flags that are on are written, so a missing key means false.
    const auto flag = [&flags](const char *name, bool on) {
        if (on)
            flags.insert(QString::fromLatin1(name), true);
    };
    flag("focused", state.focused);
    flag("focusable", state.focusable);
    flag("disabled", state.disabled);
    flag("checked", state.checked);
    flag("checkable", state.checkable);
    flag("readOnly", state.readOnly);
    flag("multiLine", state.multiLine);
    flag("modal", state.modal);
    flag("hasPopup", state.hasPopup);
    // The direction is judged by shape: a bar 16 wide and 200 high is vertical, a square one is
    // not.
    flag("vertical", iface->role() == QAccessible::ScrollBar && iface->rect().height() > iface->rect().width());
    node.insert(u"state"_s, flags);

    QJsonArray children;
    // A window is at depth 0, so nodes at depth 32 are still written, but without their children.
    if (depth < MaxDepth) {
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *child = iface->child(i);
            // Skipping an invisible child drops everything below it too.
            if (!child || !child->isValid() || child->state().invisible)
                continue;
            children.append(NodeOf(child, origin, depth + 1));
        }
    }
    if (!children.isEmpty())
        node.insert(u"children"_s, children);
    return node;
}

// Follows what the windows show and tells the page, at most about ten times a second
// (a run repaints its counters much more often), and at once when the focus moves or
// a window comes or goes.
class AccessibilityMirror : public QObject
{
public:
    static AccessibilityMirror *instance()
    {
        static AccessibilityMirror *mirror = new AccessibilityMirror(QCoreApplication::instance());
        return mirror;
    }

    // The default action of a mirrored control, as a screen reader's click asks.
    static void activate(unsigned id)
    {
        // The lookup waits for the event loop, so a control destroyed in the meantime is simply
        // not found, and the action does not run inside the browser's call.
        QTimer::singleShot(0, instance(), [id] {
            QAccessibleInterface *iface = QAccessible::accessibleInterface(QAccessible::Id(id));
            if (!iface || !iface->isValid() || iface->state().disabled)
                return;
            if (QAccessibleActionInterface *actions = iface->actionInterface()) {
                const QStringList names = actions->actionNames();
                // The order decides: a control offering both press and set focus is pressed.
                for (const QString &name :
                     {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::toggleAction(),
                      QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::setFocusAction()}) {
                    if (names.contains(name)) {
                        actions->doAction(name);
                        return;
                    }
                }
            }
            if (auto *widget = qobject_cast<QWidget *>(iface->object()); widget && widget->focusPolicy() != Qt::NoFocus)
                widget->setFocus(Qt::OtherFocusReason);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowTitleChange:
        case QEvent::EnabledChange:
            // Even a delay of 0 waits for the event loop. The filter sees the event before the
            // widget does, so the new state can be read only afterwards.
            schedule(0);
            break;
        case QEvent::Paint:
        case QEvent::Move:
        case QEvent::Resize:
            schedule(100);
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit AccessibilityMirror(QObject *parent)
        : QObject(parent)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &AccessibilityMirror::send);
        QCoreApplication::instance()->installEventFilter(this);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            connect(screen, &QScreen::geometryChanged, this, [this] { schedule(0); });
    }

    // Only ever brings a pending send forward. With 60 ms left, a request for 100 changes nothing
    // and one for 0 restarts the timer, so steady repainting cannot put the send off.
    void schedule(int ms)
    {
        if (!m_timer.isActive() || m_timer.remainingTime() > ms)
            m_timer.start(ms);
    }

    void send()
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
        QJsonArray windows;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->windowType() == Qt::Desktop || top->windowType() == Qt::ToolTip)
                continue;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(top);
            if (!iface)
                continue;
            QJsonObject node = NodeOf(iface, origin, 0);
            const QWindow *handle = top->windowHandle();
            if (top->isModal() || top == QApplication::activeModalWidget()) {
                // The object taken out is a copy, so it must be put back for the flag to count.
                QJsonObject state = node.value(u"state"_s).toObject();
                state.insert(u"modal"_s, true);
                node.insert(u"state"_s, state);
            }
            // The modal box that takes the input now: the windows behind it do not.
            if (top == QApplication::activeModalWidget())
                node.insert(u"blocking"_s, true);
            // The frame includes the window's decorations, unlike the node's own rectangle.
            node.insert(u"frame"_s, RectOf(handle ? handle->frameGeometry() : top->frameGeometry(), origin));
            windows.append(node);
        }
        const QByteArray json = QJsonDocument(QJsonObject{{u"windows"_s, windows}}).toJson(QJsonDocument::Compact);
        // A repaint that changes nothing described here ends at this comparison, without a call to
        // the page.
        if (json != m_sent) {
            m_sent = json;
            hurmila_access_mirror(json.constData());
        }
    }

    QTimer m_timer;
    QByteArray m_sent;
};

void AccessAction(double id)
{
    AccessibilityMirror::activate(unsigned(id));
}

} // namespace

EMSCRIPTEN_BINDINGS(hurmila_access)
{
    emscripten::function("hurmilaAccessAction", &AccessAction);
}

void MirrorAccessibilityOnPage()
{
    AccessibilityMirror::instance();
}
