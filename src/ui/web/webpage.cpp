// The program on a web page (the WebAssembly build only).
#include "ui/web/webpage.h"
#include "ui/web/webaccessibility.h"
#include "ui/web/webinput.h"
#include "ui/web/webviewport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QWidget>

#include "storage/pagepause.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <vector>

void ShowTopLevel(QWidget *window)
{
    // show() takes the platform's default state for a main window, which on a page
    // is full screen.
    window->setVisible(true);
}

void PrepareEventLoop()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The page's side of these (hurmila-loader.js).
// clang-format off
EM_JS(void, hurmila_tell_window_shown, (const char *title), {
    if (Module['hurmilaWindowShown'])
        Module['hurmilaWindowShown'](UTF8ToString(title));
});
// The bytes as a download of that name: a link to them, clicked. (Qt's
// QFileDialog::saveFileContent does the same; this way Qt is built without its file
// dialog and the dialog's views.)
EM_JS(void, hurmila_offer_download, (const char *name, const char *bytes, int size), {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + size)],
                                             { type: 'text/plain;charset=windows-1252' }));
    link.download = UTF8ToString(name);
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    setTimeout(function () {
        URL.revokeObjectURL(link.href);
        link.remove();
    }, 60000);
});
EM_JS(void, hurmila_tell_closed, (), {
    if (Module['hurmilaClosed'])
        Module['hurmilaClosed']();
});
// clang-format on

namespace {

// Follows the program's windows (menus and other pop-ups aside).
class WindowWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(watched);
        if (!window || !(window->type() == Qt::Window || window->type() == Qt::Dialog || window->type() == Qt::Tool))
            return false;
        switch (event->type()) {
        case QEvent::Show:
            hurmila_tell_window_shown(window->title().toUtf8().constData());
            break;
        case QEvent::FocusIn: // the window was activated
            m_activated.removeAll(window);
            m_activated.append(window);
            break;
        case QEvent::Hide:
            // Once the hide is over: the window activated last of those still shown.
            QTimer::singleShot(0, this, [this] { activateLastActive(); });
            break;
        default:
            break;
        }
        return false;
    }

private:
    void activateLastActive()
    {
        const QWindow *focus = QGuiApplication::focusWindow();
        if (focus && focus->isVisible())
            return;
        m_activated.removeAll(nullptr);
        for (auto it = m_activated.crbegin(); it != m_activated.crend(); ++it) {
            if ((*it)->isVisible()) {
                (*it)->requestActivate();
                return;
            }
        }
    }

    QList<QPointer<QWindow>> m_activated;
};

// Since the run's last pause.
QElapsedTimer &SincePause()
{
    static QElapsedTimer since;
    return since;
}

} // namespace

bool PageRunDue()
{
    // About five pauses a second: each costs a few milliseconds, and the window still
    // answers a click at once.
    constexpr qint64 IntervalMs = 200;
    const QElapsedTimer &since = SincePause();
    return PageIsPaused() || !since.isValid() || since.elapsed() >= IntervalMs;
}

void LetPageRun()
{
    if (PageIsPaused() || !PageRunDue())
        return;
    {
        const PagePause pause;
        emscripten_sleep(0);
    }
    SincePause().start();
}

namespace {

// A face the page fetched after the start (the scripts the windows' faces lack): the
// windows are drawn again, their text laid out with it.
void AddFont(const emscripten::val &bytes)
{
    const std::vector<unsigned char> data = emscripten::convertJSArrayToNumberVector<unsigned char>(bytes);
    if (QFontDatabase::addApplicationFontFromData(
            QByteArray(reinterpret_cast<const char *>(data.data()), qsizetype(data.size())))
        < 0)
        return;
    QTimer::singleShot(0, qApp, [] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            // Each box and label lays its text out again, as after a change of its font.
            QEvent change(QEvent::FontChange);
            QCoreApplication::sendEvent(top, &change);
            for (QWidget *child : top->findChildren<QWidget *>()) {
                QCoreApplication::sendEvent(child, &change);
                child->update();
            }
            top->update();
        }
    });
}

} // namespace

EMSCRIPTEN_BINDINGS(hurmila_fonts)
{
    emscripten::function("hurmilaAddFont", &AddFont);
}

bool OfferDownload(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    hurmila_offer_download(QFileInfo(fileName).fileName().toUtf8().constData(), bytes.constData(), int(bytes.size()));
    return true;
}

void WatchWindowsOnPage()
{
    QCoreApplication::instance()->installEventFilter(new WindowWatch(QCoreApplication::instance()));
}

void TellPageClosed()
{
    hurmila_tell_closed();
}

void StartPageServices(QGuiApplication &app)
{
    // The page shows its own screen until the first window is up, and another once
    // the last one has closed; in between it is told of each window.
    WatchWindowsOnPage();
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &TellPageClosed);
    // Phones, screen readers and small or zoomed browser windows.
    FollowTextInputOnPage();
    MirrorAccessibilityOnPage();
    KeepWindowsOnPageScreen();
}
