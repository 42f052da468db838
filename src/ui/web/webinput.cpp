#include "ui/web/webinput.h"

#include "ui/widgets/textbox.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>
#include <QTextCharFormat>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <emscripten.h>
#include <emscripten/bind.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>

using namespace Qt::StringLiterals;

// clang-format off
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
EM_JS(void, hurmila_input_copied, (const char *text), {
    if (window.hurmilaOverlay)
        window.hurmilaOverlay.copied(UTF8ToString(text));
});
EM_JS(void, hurmila_input_sync, (const char *text, int anchor, int caret, int done), {
    if (window.hurmilaOverlay)
        window.hurmilaOverlay.syncBox(UTF8ToString(text), anchor, caret, done);
});
// clang-format on

namespace {

// What the page's text area stands for: the focused box, if it takes text.
enum class BoxKind { None = 0, OneLine = 1, Lines = 2 };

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
struct BoxState
{
    QString text;
    int anchor = 0;
    int caret = 0;
};

BoxState StateOf(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget)) {
        const int caret = line->cursorPosition();
        int anchor = caret;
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
// A start below 0 stands for the box's own selection (or its caret).
void ReplaceText(QWidget *widget, int start, int end, const QString &text)
{
    if (start < 0) {
        if (auto *line = qobject_cast<QLineEdit *>(widget)) {
            line->insert(text);
        } else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget)) {
            edit->insertPlainText(text);
            edit->ensureCursorVisible();
        }
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        const int size = int(line->text().size());
        start = std::clamp(start, 0, size);
        end = std::clamp(end, start, size);
        if (end > start)
            line->setSelection(start, end - start);
        else
            line->setCursorPosition(start);
        line->insert(text);
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget)) {
        const int size = edit->document()->characterCount() - 1;
        start = std::clamp(start, 0, size);
        end = std::clamp(end, start, size);
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.insertText(text);
        edit->setTextCursor(cursor);
        edit->ensureCursorVisible();
    }
}

// Sets the box's selection from anchor to caret (the same place: the caret alone).
void SelectText(QWidget *widget, int anchor, int caret)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        const int size = int(line->text().size());
        anchor = std::clamp(anchor, 0, size);
        caret = std::clamp(caret, 0, size);
        if (anchor == caret)
            line->setCursorPosition(caret);
        else
            line->setSelection(anchor, caret - anchor);
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget)) {
        const int size = edit->document()->characterCount() - 1;
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(std::clamp(anchor, 0, size));
        cursor.setPosition(std::clamp(caret, 0, size), QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
        edit->ensureCursorVisible();
    }
}

// Sends a key press and release to the window that has the keyboard, as the
// platform sends a key.
void PressKey(int key, Qt::KeyboardModifiers mods, const QString &text)
{
    QWindow *window = QGuiApplication::focusWindow();
    if (!window)
        return;
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(window, QEvent::KeyPress, key,
                                                                                        mods, text);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(window, QEvent::KeyRelease, key,
                                                                                        mods, text);
}

// Text typed where no box takes it (a menu open, the focus moved on to a button
// before the page heard of it), as the keys that type it: a menu's access key, a
// button's space.
void TypeAsKeys(const QString &text)
{
    for (const QChar c : text) {
        const int key = c == u' ' ? int(Qt::Key_Space) : c == u'\n' ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        PressKey(key, Qt::NoModifier, c == u'\n' ? u"\r"_s : QString(c));
    }
}

// A double click is two presses close in time: the page's touch events may carry
// no usable times, so that a tap at the previous tap's place counts as one however
// long after. Double clicks are let through only when the presses came within the
// interval by the clock.
class DoubleClicks : public QObject
{
public:
    explicit DoubleClicks(QObject *parent)
        : QObject(parent)
    {
        m_clock.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWindowType())
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            m_previousPress = m_lastPress;
            m_lastPress = m_clock.elapsed();
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
            return m_previousPress < 0 || m_lastPress - m_previousPress > interval;
        }
        return false;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_previousPress = -1;
    qint64 m_lastPress = -1;
};

// The page's keys by their DOM names.
int KeyOf(const QString &name)
{
    static const QHash<QString, int> keys = {
        {u"Enter"_s, Qt::Key_Return},        {u"Tab"_s, Qt::Key_Tab},        {u"Escape"_s, Qt::Key_Escape},
        {u"Backspace"_s, Qt::Key_Backspace}, {u"Delete"_s, Qt::Key_Delete},  {u"ArrowUp"_s, Qt::Key_Up},
        {u"ArrowDown"_s, Qt::Key_Down},      {u"ArrowLeft"_s, Qt::Key_Left}, {u"ArrowRight"_s, Qt::Key_Right},
        {u"Home"_s, Qt::Key_Home},           {u"End"_s, Qt::Key_End},        {u"PageUp"_s, Qt::Key_PageUp},
        {u"PageDown"_s, Qt::Key_PageDown},
    };
    if (const auto it = keys.constFind(name); it != keys.cend())
        return *it;
    if (name.size() > 1 && name.startsWith(u'F')) {
        bool ok = false;
        const int n = name.sliced(1).toInt(&ok);
        if (ok && n >= 1 && n <= 35)
            return Qt::Key_F1 + n - 1;
    }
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
        later(
            seq, [=](QWidget *box) { ReplaceText(box, start, end, text); }, true, text);
    }

    void select(int anchor, int caret, int seq)
    {
        later(
            seq, [=](QWidget *box) { SelectText(box, anchor, caret); }, false);
    }

    void preedit(const QString &text, int seq)
    {
        later(seq, [=](QWidget *box) {
            QTextCharFormat underline;
            underline.setFontUnderline(true);
            QInputMethodEvent event(text,
                                    {{QInputMethodEvent::TextFormat, 0, int(text.size()), underline},
                                     {QInputMethodEvent::Cursor, int(text.size()), 1, QVariant()}});
            QCoreApplication::sendEvent(box, &event);
        });
    }

    void commit(const QString &text, int seq)
    {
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
            later(
                seq, [](QWidget *) {}, false);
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
        const QString text = key == Qt::Key_Return  ? u"\r"_s
            : key == Qt::Key_Tab                    ? u"\t"_s
            : name.size() == 1 && !(modifiers & 14) ? name
                                                    : QString();
        enqueue([=] {
            m_done = std::max(m_done, seq);
            m_sync.start();
            PressKey(key == Qt::Key_Tab && (mods & Qt::ShiftModifier) ? int(Qt::Key_Backtab) : key, mods, text);
        });
        return true;
    }

    // A copy or cut of the text area, answered at once: what was sent before is done
    // first, then the focused box's selection is given (and, for a cut, removed).
    QString copy(bool cut)
    {
        drain();
        QString text;
        if (auto *line = qobject_cast<QLineEdit *>(m_box.data())) {
            text = line->selectedText();
            if (cut && !text.isEmpty() && !line->isReadOnly())
                line->del();
        } else if (auto *edit = qobject_cast<QPlainTextEdit *>(m_box.data())) {
            QTextCursor cursor = edit->textCursor();
            text = cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
            if (cut && !text.isEmpty() && !edit->isReadOnly())
                edit->cut();
        }
        m_sync.start();
        return text;
    }

private:
    explicit TextInput(QObject *parent)
        : QObject(parent)
    {
        m_sync.setSingleShot(true);
        m_sync.setInterval(0);
        connect(&m_sync, &QTimer::timeout, this, &TextInput::sync);
        m_drain.setSingleShot(true);
        m_drain.setInterval(0);
        connect(&m_drain, &QTimer::timeout, this, &TextInput::drain);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
        qApp->installEventFilter(new DoubleClicks(this));
        qApp->installEventFilter(this);
        hurmila_input_attach();
    }

    // A press of a finger or the mouse comes from the browser at once, the page's
    // edits and keys through the queue: what was typed before the press is done
    // first, in the box it was typed in, before the press moves the focus.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_queue.empty() && watched->isWindowType()) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
            case QEvent::TabletPress:
                drain();
                break;
            default:
                break;
            }
        }
        return false;
    }

    // An edit of the box, done in turn; `typed`: text that, where no box takes it
    // now, is typed as keys instead.
    template <typename Edit>
    void later(int seq, Edit edit, bool typed = false, const QString &text = QString())
    {
        enqueue([this, seq, edit, typed, text] {
            m_done = std::max(m_done, seq);
            QWidget *box = m_box.data();
            if (box && KindOf(box) != BoxKind::None && !QApplication::activePopupWidget()) {
                edit(box);
            } else if (typed) {
                TypeAsKeys(text);
            }
            // The page's text area is told the box's text even when the box refused
            // the edit (a full box): it took the edit at once.
            m_sync.start();
        });
    }

    // The page's edits and keys, done in the order sent, all at once from the event
    // loop (or before a copy).
    void enqueue(std::function<void()> step)
    {
        m_queue.push_back(std::move(step));
        m_drain.start();
    }

    void drain()
    {
        while (!m_queue.empty()) {
            const std::function<void()> step = std::move(m_queue.front());
            m_queue.pop_front();
            // A step that waits for the browser (a run's pauses) lets the rest be done
            // meanwhile, as the platform's own keys are ("&Keskeytä").
            if (!m_queue.empty())
                m_drain.start();
            step();
        }
    }

    void follow(QWidget *focus)
    {
        if (m_box)
            disconnect(m_box, nullptr, this, nullptr);
        m_box = KindOf(focus) != BoxKind::None ? focus : nullptr;
        if (auto *line = qobject_cast<QLineEdit *>(m_box.data())) {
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
        hurmila_input_focus(int(KindOf(m_box)), label.toUtf8().constData(), box.text.toUtf8().constData(), box.anchor,
                            box.caret, rect.x() - origin.x(), rect.y() - origin.y(), rect.width(), rect.height());
    }

    void sync()
    {
        if (!m_box)
            return;
        const BoxState box = StateOf(m_box);
        hurmila_input_sync(box.text.toUtf8().constData(), box.anchor, box.caret, m_done);
    }

    QPointer<QWidget> m_box;
    std::deque<std::function<void()>> m_queue;
    QTimer m_drain;
    QTimer m_sync;
    int m_done = 0; // the page's last edit or key done
};

void InputReplace(int start, int end, const std::string &text, int seq)
{
    TextInput::instance()->replace(start, end, QString::fromStdString(text), seq);
}

void InputSelect(int anchor, int caret, int seq)
{
    TextInput::instance()->select(anchor, caret, seq);
}

// Told through the page (a value returned while a modal box waits for the browser
// would reach it as a promise).
void InputCopy(bool cut)
{
    hurmila_input_copied(TextInput::instance()->copy(cut).toUtf8().constData());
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
    emscripten::function("hurmilaInputSelect", &InputSelect);
    emscripten::function("hurmilaInputCopy", &InputCopy);
    emscripten::function("hurmilaInputPreedit", &InputPreedit);
    emscripten::function("hurmilaInputCommit", &InputCommit);
    emscripten::function("hurmilaInputKey", &InputKey);
}

void FollowTextInputOnPage()
{
    TextInput::instance();
}
