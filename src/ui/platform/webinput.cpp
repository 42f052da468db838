/*
 * Keeps the page's text area and the focused text box in step, both ways. When the focus moves,
 * follow() tells the page the box's kind, label, text, selection and place and connects the box's
 * change signals to a timer, whose timeout sends the new state through sync(). The page's edits
 * and keys come in through the four bound functions, each with a number, and are queued on the
 * event loop, where they are applied and their number is kept in m_done. sync() sends that number
 * with the text. A single TextInput object holds the box, the timer and the number.
 */
#include "ui/platform/webinput.h"

#include "ui/widgets/textbox.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTextCharFormat>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <emscripten.h>
#include <emscripten/bind.h>

#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;

EM_JS(void, hurmila_input_attach, (), {
    if (window.hurmilaOverlay)
        window.hurmilaOverlay.attach(Module);
});
EM_JS(void, hurmila_input_focus,
      (int kind, const char *label, const char *text, int anchor, int caret, int x, int y, int w, int h), {
    if (window.hurmilaOverlay)
        window.hurmilaOverlay.focusBox(kind, UTF8ToString(label), UTF8ToString(text), anchor, caret,
                                       kind ? [x, y, w, h] : null);
});
EM_JS(void, hurmila_input_sync, (const char *text, int anchor, int caret, int done), {
    if (window.hurmilaOverlay)
        window.hurmilaOverlay.syncBox(UTF8ToString(text), anchor, caret, done);
});

namespace {

// What the page's text area stands for: the focused box, if it takes text.
enum class BoxKind { None = 0, OneLine = 1, Lines = 2 };

// A disabled, hidden or read-only box counts as none, so the page offers no typing for it. Queued
// edits ask this again when their turn comes, as the box may have changed since.
BoxKind KindOf(const QWidget *widget)
{
    if (!widget || !widget->isEnabled() || !widget->isVisible())
        return BoxKind::None;
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return line->isReadOnly() ? BoxKind::None : BoxKind::OneLine;
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(widget))
        return edit->isReadOnly() ? BoxKind::None : BoxKind::Lines;
    return BoxKind::None;
}

// A box's text, caret and the selection's other end (the anchor).
struct BoxState {
    QString text;
    int anchor = 0;
    int caret = 0;
};

BoxState StateOf(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget)) {
        const int caret = line->cursorPosition();
        int anchor = caret;
        // Qt gives a line's selection as start and end, without its direction, so the anchor is
        // the end the caret is not at: with 1 to 4 selected, a caret at 1 gives anchor 4 and a
        // caret at 4 gives anchor 1. With nothing selected both are the same.
        if (line->hasSelectedText()) {
            const int start = line->selectionStart();
            const int end = line->selectionEnd();
            anchor = caret == start ? end : start;
        }
        return {line->text(), anchor, caret};
    }
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(widget)) {
        const QTextCursor cursor = edit->textCursor();
        return {BoxText(edit), cursor.anchor(), cursor.position()};
    }
    return {};
}

// Replaces [start, end) of the box's text, as typing over a selection does: through
// the box's own editing, so that its limits and its change handling apply.
void ReplaceText(QWidget *widget, int start, int end, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        const int size = int(line->text().size());
        // The page's positions may be older than the box's text, so they are brought into it,
        // start first because it is the lower bound of end: 7 to 3 in a text of 5 becomes 5 to 5,
        // an insertion at the end.
        start = std::clamp(start, 0, size);
        end = std::clamp(end, start, size);
        // insert() replaces what is selected. For an empty range the caret is set instead, which
        // also drops a selection that would otherwise be overwritten.
        if (end > start)
            line->setSelection(start, end - start);
        else
            line->setCursorPosition(start);
        line->insert(text);
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget)) {
        // A document's count includes its closing paragraph separator: "abc" counts 4, and its
        // last caret position is 3.
        const int size = edit->document()->characterCount() - 1;
        start = std::clamp(start, 0, size);
        end = std::clamp(end, start, size);
        // This cursor is a copy: its edit changes the document, but the box's own caret follows
        // only when the cursor is set back.
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.insertText(text);
        edit->setTextCursor(cursor);
        edit->ensureCursorVisible();
    }
}

// The page's keys by their DOM names.
int KeyOf(const QString &name)
{
    static const QHash<QString, int> keys = {
        {u"Enter"_s, Qt::Key_Return},     {u"Tab"_s, Qt::Key_Tab},         {u"Escape"_s, Qt::Key_Escape},
        {u"Backspace"_s, Qt::Key_Backspace}, {u"Delete"_s, Qt::Key_Delete}, {u"ArrowUp"_s, Qt::Key_Up},
        {u"ArrowDown"_s, Qt::Key_Down},   {u"ArrowLeft"_s, Qt::Key_Left},  {u"ArrowRight"_s, Qt::Key_Right},
        {u"Home"_s, Qt::Key_Home},        {u"End"_s, Qt::Key_End},         {u"PageUp"_s, Qt::Key_PageUp},
        {u"PageDown"_s, Qt::Key_PageDown},
    };
    if (const auto it = keys.constFind(name); it != keys.cend())
        return *it;
    // "F5" gives Key_F5 and "F36" gives 0. The letter "F" alone is too short for this branch and
    // is handled as a character below.
    if (name.size() > 1 && name.startsWith(u'F')) {
        bool ok = false;
        const int n = name.sliced(1).toInt(&ok);
        if (ok && n >= 1 && n <= 35)
            return Qt::Key_F1 + n - 1;
    }
    // Qt's codes for letters are those of the capitals, so "a" and "A" both give Key_A; the case
    // is carried by the key's text.
    if (name.size() == 1)
        return name.at(0).toUpper().unicode();
    return 0;
}

// Follows the focused box and applies the page's edits to it.
class TextInput : public QObject
{
public:
    static TextInput *instance()
    {
        static TextInput *input = new TextInput(QCoreApplication::instance());
        return input;
    }

    // The edits come from the browser's handlers, which may run while the program
    // waits for the browser: each is done from the event loop, in the order given.
    // Each is numbered by the page (seq), which knows from the number the text area
    // is sent with which of its edits the box holds.
    void replace(int start, int end, const QString &text, int seq)
    {
        later(seq, [=](QWidget *box) { ReplaceText(box, start, end, text); });
    }

    void preedit(const QString &text, int seq)
    {
        // Text being composed is shown underlined with the caret after it, but is not yet part of
        // the box's text. An empty text clears the composition.
        later(seq, [=](QWidget *box) {
            QTextCharFormat underline;
            underline.setFontUnderline(true);
            QInputMethodEvent event(text, {{QInputMethodEvent::TextFormat, 0, int(text.size()), underline},
                                           {QInputMethodEvent::Cursor, int(text.size()), 1, QVariant()}});
            QCoreApplication::sendEvent(box, &event);
        });
    }

    void commit(const QString &text, int seq)
    {
        // The event's own pre-edit text is empty, so the composition ends as the committed text
        // goes in.
        later(seq, [=](QWidget *box) {
            QInputMethodEvent event;
            event.setCommitString(text);
            QCoreApplication::sendEvent(box, &event);
        });
    }

    bool key(const QString &name, int modifiers, int seq)
    {
        const int key = KeyOf(name);
        if (!key) {
            // An unknown key does nothing to the box, but its number must still be counted as
            // done, hence the empty edit.
            later(seq, [](QWidget *) {});
            return false;
        }
        Qt::KeyboardModifiers mods;
        if (modifiers & 1)
            mods |= Qt::ShiftModifier;
        if (modifiers & 2)
            mods |= Qt::ControlModifier;
        if (modifiers & 4)
            mods |= Qt::AltModifier;
        if (modifiers & 8)
            mods |= Qt::MetaModifier;
        // 14 is Control, Alt and Meta together (2 + 4 + 8). "a" alone or with Shift carries its
        // text; with Control it carries none, so it acts as a shortcut and types nothing.
        const QString text = key == Qt::Key_Return ? u"\r"_s : key == Qt::Key_Tab ? u"\t"_s
                           : name.size() == 1 && !(modifiers & 14) ? name : QString();
        // Keys don't go through later(), since they belong to the focused window even when no text
        // box is followed. The sync is started before the key is delivered: a key that opens a
        // modal box returns only when that closes, and the timer can fire in the box's loop
        // meanwhile.
        QTimer::singleShot(0, this, [=] {
            m_done = std::max(m_done, seq);
            m_sync.start();
            QWindow *window = QGuiApplication::focusWindow();
            if (!window)
                return;
            // Qt has a key of its own for Shift+Tab, which moves the focus backwards.
            const int qtKey = key == Qt::Key_Tab && (mods & Qt::ShiftModifier) ? int(Qt::Key_Backtab) : key;
            // Delivered synchronously, the press is handled before the release is sent.
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                window, QEvent::KeyPress, qtKey, mods, text);
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                window, QEvent::KeyRelease, qtKey, mods, text);
        });
        return true;
    }

private:
    explicit TextInput(QObject *parent)
        : QObject(parent)
    {
        // With an interval of 0, several changes made in one go reach the page as one message,
        // sent once control is back in the event loop.
        m_sync.setSingleShot(true);
        m_sync.setInterval(0);
        connect(&m_sync, &QTimer::timeout, this, &TextInput::sync);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
        hurmila_input_attach();
    }

    template <typename Edit>
    void later(int seq, Edit edit)
    {
        QTimer::singleShot(0, this, [this, seq, edit] {
            // The number is raised even if no box is there to take the edit, and never goes down.
            m_done = std::max(m_done, seq);
            if (QWidget *box = m_box.data(); box && KindOf(box) != BoxKind::None) {
                edit(box);
                // The page's text area is told the box's text even when the box
                // refused the edit (a full box): it took the edit at once.
                m_sync.start();
            }
        });
    }

    void follow(QWidget *focus)
    {
        if (m_box)
            disconnect(m_box, nullptr, this, nullptr);
        m_box = KindOf(focus) != BoxKind::None ? focus : nullptr;
        if (auto *line = qobject_cast<QLineEdit *>(m_box.data())) {
            // The overload of start() without arguments is picked, so the interval stays 0
            // whatever the signal carries.
            connect(line, &QLineEdit::textChanged, &m_sync, qOverload<>(&QTimer::start));
            connect(line, &QLineEdit::cursorPositionChanged, &m_sync, qOverload<>(&QTimer::start));
            connect(line, &QLineEdit::selectionChanged, &m_sync, qOverload<>(&QTimer::start));
        } else if (auto *edit = qobject_cast<QPlainTextEdit *>(m_box.data())) {
            connect(edit, &QPlainTextEdit::textChanged, &m_sync, qOverload<>(&QTimer::start));
            connect(edit, &QPlainTextEdit::cursorPositionChanged, &m_sync, qOverload<>(&QTimer::start));
            connect(edit, &QPlainTextEdit::selectionChanged, &m_sync, qOverload<>(&QTimer::start));
        }
        const BoxState box = StateOf(m_box);
        const QRect rect = m_box ? QRect(m_box->mapToGlobal(QPoint()), m_box->size()) : QRect();
        const QPoint origin = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().topLeft()
                                                               : QPoint();
        QAccessibleInterface *iface = m_box ? QAccessible::queryAccessibleInterface(m_box) : nullptr;
        const QString label = iface ? iface->text(QAccessible::Name) : QString();
        // This is also sent when the focus goes to something that takes no text: the kind is then
        // 0 and the page gets null for the place. The UTF-8 buffers live until the call ends, and
        // the page copies them within it.
        hurmila_input_focus(int(KindOf(m_box)), label.toUtf8().constData(), box.text.toUtf8().constData(),
                            box.anchor, box.caret, rect.x() - origin.x(), rect.y() - origin.y(), rect.width(),
                            rect.height());
    }

    void sync()
    {
        // The pointer turns null by itself when the box is deleted, which can happen between the
        // timer's start and its timeout.
        if (!m_box)
            return;
        const BoxState box = StateOf(m_box);
        hurmila_input_sync(box.text.toUtf8().constData(), box.anchor, box.caret, m_done);
    }

    QPointer<QWidget> m_box;
    QTimer m_sync;
    int m_done = 0; // the page's last edit or key done
};

// The positions are used as QString positions, which count UTF-16 units as the browser's strings
// do: an emoji outside the basic plane takes two.
void InputReplace(int start, int end, const std::string &text, int seq)
{
    TextInput::instance()->replace(start, end, QString::fromStdString(text), seq);
}

void InputPreedit(const std::string &text, int seq)
{
    TextInput::instance()->preedit(QString::fromStdString(text), seq);
}

void InputCommit(const std::string &text, int seq)
{
    TextInput::instance()->commit(QString::fromStdString(text), seq);
}

bool InputKey(const std::string &name, int modifiers, int seq)
{
    return TextInput::instance()->key(QString::fromStdString(name), modifiers, seq);
}

} // namespace

EMSCRIPTEN_BINDINGS(hurmila_input)
{
    emscripten::function("hurmilaInputReplace", &InputReplace);
    emscripten::function("hurmilaInputPreedit", &InputPreedit);
    emscripten::function("hurmilaInputCommit", &InputCommit);
    emscripten::function("hurmilaInputKey", &InputKey);
}

// Making the object attaches the page's overlay and starts following the focus from its next
// change.
void FollowTextInputOnPage()
{
    TextInput::instance();
}
