#include "core/archive.h"
#include "storage/textfile.h"
#include "ui/couples/couplesaccessibility.h"
#include "ui/couples/coupleswindow.h"
#include "ui/design/backcolour.h"
#include "ui/design/colours.h"
#include "ui/design/contrast.h"
#include "ui/design/twips.h"
#include "ui/platform/messagebox.h"
#include "ui/widgets/accessibility.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

QString Archive(int lines)
{
    QString text;
    for (int i = 1; i <= lines; ++i)
        text += u"Pari %1 + Puoliso %1\r\n"_s.arg(i);
    return text;
}

// Closes Form2 and lets the deferred delete run.
void Unload()
{
    if (CouplesWindow *window = LoadedCouplesWindow())
        window->close();
    QTRY_VERIFY(LoadedCouplesWindow() == nullptr);
}

template <typename T = QWidget>
T *Control(QWidget *window, const QString &name)
{
    auto *control = window->findChild<T *>(name);
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}

// The main window's archive as the 99% window changes it.
class FakeArchive : public CouplesArchive
{
public:
    explicit FakeArchive(const QString &archive)
        : text(archive)
    {
    }
    bool archiveChangeable() const override { return changeable; }
    void removeCouples(const QStringList &shown, const QList<qsizetype> &rows) override
    {
        text = ArchiveWithoutRows(text, shown, rows);
    }
    void restoreCouples(const QStringList &shown, const QList<qsizetype> &rows) override
    {
        text = ArchiveWithRows(text, shown, rows);
    }
    void exportArchive(QWidget *) override { ++exports; }
    // Brings in `toImport` as the main window does: what the archive lacks, at its end.
    QStringList importArchive(QWidget *) override
    {
        QStringList added = CouplesMissingFrom(text, toImport);
        for (const QString &couple : added)
            text += couple + u"\r\n"_s;
        return added;
    }

    QString text;
    bool changeable = true;
    QStringList toImport;
    int exports = 0;
};

// Answers the questions in place of the box, and keeps what they asked.
class Answers
{
public:
    explicit Answers(bool yes)
    {
        SetQuestionBoxHook([this, yes](const QString &text, QWidget *) {
            asked << text;
            return yes;
        });
    }
    ~Answers() { SetQuestionBoxHook({}); }
    Answers(const Answers &) = delete;
    Answers &operator=(const Answers &) = delete;

    QStringList asked;
};

// The window with its list focused by the keyboard, as Tab from "&Sulje" gives it.
CouplesWindow *OpenWithListFocused(const QString &archive, CouplesArchive *owner = nullptr)
{
    CouplesWindow *window = OpenCouplesWindow(archive, owner);
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == window->findChild<QWidget *>(u"Picture2"_s) ? window : nullptr;
}

// The context menu that `open` brings up: its entries' texts and whether each is
// enabled; `choose`, when given, is the entry then chosen, else the menu is closed.
struct MenuSeen
{
    QStringList texts;
    QList<bool> enabled;
};

MenuSeen ContextMenu(const std::function<void()> &open, const QString &choose = QString())
{
    MenuSeen seen;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        watch.stop();
        QAction *chosen = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            seen.texts << action->text();
            seen.enabled << action->isEnabled();
            if (action->text() == choose)
                chosen = action;
        }
        if (chosen)
            chosen->trigger();
        menu->close();
    });
    watch.start();
    open();
    // The menu's own loop ends when it closes; a menu that never opened leaves the
    // watch running and nothing seen.
    if (QTest::qWaitFor([&] { return !watch.isActive(); }, 2000))
        static_cast<void>(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 2000));
    return seen;
}

// The context menu's entries, each with an access key of its own.
const QStringList MenuTexts = {u"&Kopioi"_s, u"&Poista"_s,       u"&Tyhjennä arkisto…"_s,
                               u"Kum&oa"_s,  u"&Vie arkisto…"_s, u"T&uo arkisto…"_s};

// A point inside the list's line `row`, in the window's coordinates.
QPoint RowPoint(CouplesWindow *window, qsizetype row)
{
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    return surface->mapTo(window, surface->rowRect(row).center());
}

// The greatest contrast to `against` of a pixel in `area`: of a text's or a frame's
// ink, the part that stands out most.
double MostContrast(const QImage &image, const QRect &area, const QColor &against)
{
    double most = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, ContrastRatio(image.pixelColor(x, y), against));
    }
    return most;
}

// True when the line lies wholly inside the frame's visible area.
bool RowInView(CouplesWindow *window, qsizetype row)
{
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    QWidget *frameInside = Control(window, u"Picture1Inside"_s);
    const QRect shown = surface->rowRect(row).translated(surface->mapTo(frameInside, QPoint(0, 0)));
    return frameInside->rect().contains(QRect(0, shown.top(), 1, shown.height()));
}

} // namespace

class TestCouplesWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        InstallAccessibleInterfaces();
        InstallCouplesAccessibility();
    }
    void cleanup() { Unload(); }
    void geometry_data();
    void geometry();
    void looks();
    void centeredOnScreen();
    void emptyArchiveKeepsDesignRange();
    void lastCoupleScrollsIntoView_data();
    void lastCoupleScrollsIntoView();
    void scrollingMovesSurface();
    void scrollingFromKeyboard();
    void wheelScrollsTheList_data();
    void wheelScrollsTheList();
    void openTwiceDoesNotRefresh();
    void takesTheKeyboardFocus();
    void escapeCloses();
    void closeButtonUnloads();
    void outlivesMainWindow();
    void selectWithTheMouse();
    void selectWithTheKeys();
    void keysMoveTheSelectionFromAnywhere();
    void copy_data();
    void copy();
    void removeAsksFirst_data();
    void removeAsksFirst();
    void realQuestionBox_data();
    void realQuestionBox();
    void undoBringsBack();
    void contextMenu_data();
    void contextMenu();
    void noRemovalWithoutArchive_data();
    void noRemovalWithoutArchive();
    void importTakenBack();
    void accessKeysDoTheirCommands_data();
    void accessKeysDoTheirCommands();
    void focusBackAfterQuestion_data();
    void focusBackAfterQuestion();
};

void TestCouplesWindow::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("VScroll1") << u"VScroll1"_s << TwipsRect(5160, 240, 255, 3255);
    QTest::newRow("Command1") << u"Command1"_s << TwipsRect(5520, 3120, 1695, 375);
    QTest::newRow("Picture5") << u"Picture5"_s << TwipsRect(5925, 480, 945, 975);
    QTest::newRow("Picture1") << u"Picture1"_s << TwipsRect(240, 240, 4935, 3255);
    QTest::newRow("Label1") << u"Label1"_s << TwipsRect(240, 3600, 6975, 255);
    QTest::newRow("Label8") << u"Label8"_s << TwipsRect(5640, 2040, 1575, 855);
    QTest::newRow("Label7") << u"Label7"_s << TwipsRect(5640, 1560, 1575, 255);
    QTest::newRow("Label6") << u"Label6"_s << TwipsRect(5640, 1440, 1575, 255);
}

void TestCouplesWindow::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    CouplesWindow *window = OpenCouplesWindow(QString());
    QCOMPARE(window->size(), TwipsSize(7365, 3885));
    QWidget *control = Control(window, name);
    QCOMPARE(control->parentWidget(), window);
    QCOMPARE(control->geometry(), rect);
}

void TestCouplesWindow::looks()
{
    CouplesWindow *window = OpenCouplesWindow(u"a + b\r\n"_s);
    QCOMPARE(window->objectName(), u"Form2"_s);
    QCOMPARE(window->windowTitle(), u"Näiden pulusten rakkausprosentti on sykähdyttävä 99%"_s);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowType(), Qt::Tool); // kept out of the task bar
    QVERIFY(!(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(BackColour(window), QColor(Colours::Magenta));
    QCOMPARE(window->font().family(), u"Arial"_s);
    QCOMPARE(window->font().pointSizeF(), 8.25);
    QVERIFY(window->font().bold());

    auto *picture1 = Control<QFrame>(window, u"Picture1"_s);
    QCOMPARE(picture1->frameShape(), QFrame::Box);
    QCOMPARE(picture1->lineWidth(), 1);
    QCOMPARE(BackColour(picture1), QColor(Colours::LightYellow));

    // Picture2 lies in Picture1's inner area, its list 120 twips in from the border; it
    // fills the area's height, whatever the list's.
    auto *picture2 = Control<ArchiveSurface>(window, u"Picture2"_s);
    QVERIFY(picture1->isAncestorOf(picture2));
    QCOMPARE(picture2->x(), Twips(120));
    QCOMPARE(picture2->mapTo(picture1, picture2->rowRect(0).topLeft()), TwipsPoint(120, 120) + QPoint(1, 1));
    QCOMPARE(picture2->width(), Twips(4695));
    QCOMPARE(picture2->height(), picture1->contentsRect().height());
    QCOMPARE(picture2->font().pointSizeF(), 9.75);
    QVERIFY(picture2->font().bold() && picture2->font().italic());
    QCOMPARE(picture2->lines(), QStringList{u"a + b"_s});
    QVERIFY(!picture2->grab().isNull()); // paints without trouble

    auto *scroll = Control<QScrollBar>(window, u"VScroll1"_s);
    QCOMPARE(scroll->orientation(), Qt::Vertical);
    QCOMPARE(scroll->singleStep(), 100);
    QCOMPARE(scroll->pageStep(), 1000);
    QCOMPARE(scroll->value(), 0);

    QCOMPARE(Control<QPushButton>(window, u"Command1"_s)->text(), u"&Sulje"_s);
    QCOMPARE(Control<QLabel>(window, u"Picture5"_s)->pixmap().size(), QSize(63, 65));
    QCOMPARE(Control<QLabel>(window, u"Label8"_s)->text(), u"Kun käytät tätä ohjelmaa - halaa jotakuta!"_s);
    QVERIFY(Control<QLabel>(window, u"Label8"_s)->wordWrap());
    QCOMPARE(Control<QLabel>(window, u"Label7"_s)->text(), u"HUGWAREa"_s);
    QCOMPARE(Control<QLabel>(window, u"Label6"_s)->text(), u"Tämä ohjelma on"_s);
    QCOMPARE(Control<QLabel>(window, u"Label6"_s)->font(), window->font());
    auto *label1 = Control<QLabel>(window, u"Label1"_s);
    QVERIFY(label1->alignment() & Qt::AlignRight);
    QVERIFY(label1->font().italic() && !label1->font().bold());
    QVERIFY(!label1->text().isEmpty() && !label1->text().contains(u'\n'));
}

void TestCouplesWindow::centeredOnScreen()
{
    CouplesWindow *window = OpenCouplesWindow(QString());
    const QRect screen = window->screen()->geometry();
    const QRect outer = window->frameGeometry();
    QVERIFY(qAbs(outer.left() - (screen.width() - outer.width()) / 2) <= 1);
    QVERIFY(qAbs(outer.top() - (screen.height() - outer.height()) / 2) <= 1);
}

void TestCouplesWindow::emptyArchiveKeepsDesignRange()
{
    CouplesWindow *window = OpenCouplesWindow(QString());
    auto *scroll = Control<QScrollBar>(window, u"VScroll1"_s);
    QCOMPARE(scroll->minimum(), 0);
    QCOMPARE(scroll->maximum(), 1);
    QCOMPARE(CouplesWindow::SurfaceHeightTwips(0, Control(window, u"Picture2"_s)->font()), 1000);
}

void TestCouplesWindow::lastCoupleScrollsIntoView_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("a few, all in the frame") << 5;
    QTest::newRow("40") << 40;
    QTest::newRow("200") << 200;
    QTest::newRow("2000, beyond a 16-bit range") << 2000;
    QTest::newRow("3 000 000, taller than a widget can be") << 3000000;
}

// At the scroll bar's end the last couple lies inside the frame's visible area, drawn
// in the surface's own font, and End in the list makes it the current one, in view.
void TestCouplesWindow::lastCoupleScrollsIntoView()
{
    QFETCH(int, lines);
    CouplesWindow *window = OpenCouplesWindow(Archive(lines));
    auto *scroll = Control<QScrollBar>(window, u"VScroll1"_s);
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    QWidget *frameInside = Control(window, u"Picture1Inside"_s);
    QCOMPARE(surface->lines().size(), lines);
    QCOMPARE(surface->lines().last(), u"Pari %1 + Puoliso %1"_s.arg(lines));

    const QFontMetricsF metrics(surface->font());
    // The range is the list's height, the allowance below the text with it, less the
    // frame's, in twips, with no cap.
    const double listTwips = PixelsToTwips(lines * metrics.lineSpacing()) + 1000;
    const int expected = listTwips <= 3255 ? 1 : int(qRound64(listTwips - 3255));
    QVERIFY(qAbs(scroll->maximum() - expected) <= int(TwipsPerPixel));

    scroll->triggerAction(QAbstractSlider::SliderToMaximum);
    const QRectF lastLine(surface->rowRect(lines - 1).topLeft(),
                          QSizeF(metrics.horizontalAdvance(surface->lines().last()), metrics.height()));
    const QRectF shown = lastLine.translated(surface->mapTo(frameInside, QPoint(0, 0)));
    QVERIFY2(
        QRectF(frameInside->rect()).contains(QRectF(0, shown.top(), 1, shown.height())),
        qPrintable(
            u"last line at %1..%2, frame 0..%3"_s.arg(shown.top()).arg(shown.bottom()).arg(frameInside->height())));
    // It is drawn there: text ink on the yellow where the line is.
    const QImage drawn = surface->grab().toImage();
    bool inked = false;
    for (int x = 0; x < int(lastLine.width()) && !inked; ++x)
        inked = drawn.pixelColor(x, int(lastLine.center().y())) != QColor(Colours::LightYellow);
    QVERIFY(inked);

    scroll->triggerAction(QAbstractSlider::SliderToMinimum);
    QVERIFY(surface->navigate(Qt::Key_End, Qt::NoModifier));
    QCOMPARE(surface->currentRow(), lines - 1);
    QVERIFY(RowInView(window, lines - 1));
}

void TestCouplesWindow::scrollingMovesSurface()
{
    CouplesWindow *window = OpenCouplesWindow(Archive(60));
    auto *scroll = Control<QScrollBar>(window, u"VScroll1"_s);
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    QCOMPARE(surface->listTop(), Twips(120));

    scroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(scroll->value(), 100);
    QCOMPARE(surface->listTop(), Twips(-100));
    scroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(surface->listTop(), Twips(-1100));

    // Dragging the thumb does not move the surface until it is let go.
    scroll->setSliderDown(true);
    scroll->setSliderPosition(2500);
    QCOMPARE(surface->listTop(), Twips(-1100));
    scroll->setSliderDown(false);
    QCOMPARE(surface->listTop(), Twips(-2500));

    // Back at 0 the list's top edge is the frame's inner top edge.
    scroll->setValue(0);
    QCOMPARE(surface->listTop(), 0);
    QCOMPARE(surface->x(), Twips(120));
}

// The list scrolls from the keyboard while "&Sulje" has the focus.
void TestCouplesWindow::scrollingFromKeyboard()
{
    CouplesWindow *window = OpenCouplesWindow(Archive(600));
    auto *scroll = Control<QScrollBar>(window, u"VScroll1"_s);
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    auto *close = Control<QPushButton>(window, u"Command1"_s);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    close->setFocus();

    const std::pair<Qt::Key, int> steps[] = {
        // clang-format off
        {Qt::Key_Down, 100}, {Qt::Key_PageDown, 1100}, {Qt::Key_Up, 1000},
        {Qt::Key_End, scroll->maximum()}, {Qt::Key_PageUp, scroll->maximum() - 1000}, {Qt::Key_Home, 0},
        // clang-format on
    };
    for (const auto &[key, value] : steps) {
        QTest::keyClick(close, key);
        QCOMPARE(scroll->value(), value);
        QCOMPARE(surface->listTop(), Twips(-value));
    }
    QTest::keyClick(close, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(scroll->value(), 0);
    QVERIFY(window->isVisible());
}

namespace {

// One turn of the wheel at a point of the window, given to the control under it as
// the window system gives it (as X11 gives a mouse's and a touchpad's, without a
// phase); a control with no use for it passes it on to its container.
bool Wheel(QWidget *window, QPoint at, QPoint angleDelta, QPoint pixelDelta)
{
    QWidget *under = window->childAt(at);
    if (!under)
        under = window;
    QWheelEvent event(under->mapFrom(window, QPointF(at)), QPointF(window->mapToGlobal(at)), pixelDelta, angleDelta,
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Only the window system's own events travel up; sendEvent() would mark it the
    // program's own.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(under, &event);
    return event.isAccepted();
}

} // namespace

void TestCouplesWindow::wheelScrollsTheList_data()
{
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<QPoint>("pixelDelta");
    QTest::newRow("mouse wheel") << QPoint(0, -120) << QPoint();
    QTest::newRow("touchpad") << QPoint(0, -30) << QPoint(0, -15);
}

// The wheel over the list, the surface itself and the frame around it, scrolls it
// by the scroll bar's own steps, down to the last of 2 000 couples and back up.
void TestCouplesWindow::wheelScrollsTheList()
{
    QFETCH(QPoint, angleDelta);
    QFETCH(QPoint, pixelDelta);
    const int lines = 2000;
    CouplesWindow *window = OpenCouplesWindow(Archive(lines));
    auto *scroll = Control<QScrollBar>(window, u"VScroll1"_s);
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    QWidget *frame = Control(window, u"Picture1"_s);
    QWidget *frameInside = Control(window, u"Picture1Inside"_s);
    const QPoint overList = frame->geometry().center();
    QCOMPARE(window->childAt(overList), surface);

    // One turn over the list moves it as far as the same turn over the bar.
    QVERIFY(Wheel(window, scroll->geometry().center(), angleDelta, pixelDelta));
    const int barStep = scroll->value();
    QVERIFY(barStep > 0);
    QVERIFY(Wheel(window, overList, angleDelta, pixelDelta));
    QCOMPARE(scroll->value(), 2 * barStep);
    QCOMPARE(surface->listTop(), Twips(-scroll->value()));
    QVERIFY(Wheel(window, frame->geometry().topLeft() + QPoint(1, 1), angleDelta, pixelDelta));
    QCOMPARE(scroll->value(), 3 * barStep);

    // Turned on, it reaches the end, where the last couple shows in the frame.
    for (int turns = 0; scroll->value() < scroll->maximum() && turns < 100000; ++turns)
        Wheel(window, overList, angleDelta, pixelDelta);
    QCOMPARE(scroll->value(), scroll->maximum());
    const QFontMetricsF metrics(surface->font());
    const double lastTop = surface->mapTo(frameInside, QPoint(0, surface->listTop())).y()
        + (lines - 1) * metrics.lineSpacing();
    QVERIFY2(lastTop >= 0 && lastTop + metrics.height() <= frameInside->height(),
             qPrintable(u"last line at %1, frame 0..%2"_s.arg(lastTop).arg(frameInside->height())));

    // Back the other way; outside the list the wheel leaves it alone.
    QVERIFY(Wheel(window, overList, -angleDelta, -pixelDelta));
    QCOMPARE(scroll->value(), scroll->maximum() - barStep);
    Wheel(window, Control(window, u"Command1"_s)->geometry().center(), angleDelta, pixelDelta);
    QCOMPARE(scroll->value(), scroll->maximum() - barStep);
}

void TestCouplesWindow::openTwiceDoesNotRefresh()
{
    CouplesWindow *first = OpenCouplesWindow(u"a + b\r\n"_s);
    CouplesWindow *again = OpenCouplesWindow(u"a + b\r\nc + d\r\n"_s);
    QCOMPARE(again, first);
    QCOMPARE(Control<ArchiveSurface>(again, u"Picture2"_s)->lines(), QStringList{u"a + b"_s});

    Unload();
    CouplesWindow *reloaded = OpenCouplesWindow(u"a + b\r\nc + d\r\n"_s);
    QCOMPARE(Control<ArchiveSurface>(reloaded, u"Picture2"_s)->lines(), (QStringList{u"a + b"_s, u"c + d"_s}));
}

// Opened, and brought to the front again after the main window took the keys, the
// window has the keyboard focus, on "&Sulje".
void TestCouplesWindow::takesTheKeyboardFocus()
{
    QWidget mainWindow;
    mainWindow.show();
    mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));

    CouplesWindow *window = OpenCouplesWindow(Archive(60));
    QWidget *close = Control(window, u"Command1"_s);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(QApplication::activeWindow(), window);
    QCOMPARE(QApplication::focusWidget(), close);

    mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
    QCOMPARE(OpenCouplesWindow(Archive(60)), window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(QApplication::focusWidget(), close);

    // Keys reach it now: Down scrolls the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(Control<QScrollBar>(window, u"VScroll1"_s)->value(), 100);
}

void TestCouplesWindow::escapeCloses()
{
    QPointer<CouplesWindow> window = OpenCouplesWindow(Archive(3));
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(window.isNull());
    QCOMPARE(LoadedCouplesWindow(), nullptr);
}

void TestCouplesWindow::closeButtonUnloads()
{
    QPointer<CouplesWindow> window = OpenCouplesWindow(QString());
    QTest::mouseClick(Control<QPushButton>(window, u"Command1"_s), Qt::LeftButton);
    QTRY_VERIFY(window.isNull());
    QCOMPARE(LoadedCouplesWindow(), nullptr);
}

void TestCouplesWindow::outlivesMainWindow()
{
    // The last window only counts inside the event loop, so this runs one: the main
    // window (a stand-in) closes first, Form2 stays, and closing Form2 ends the loop.
    auto *mainWindow = new QWidget;
    mainWindow->setAttribute(Qt::WA_DeleteOnClose);
    mainWindow->show();
    OpenCouplesWindow(QString());
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);

    bool stayedOpen = false;
    bool timedOut = false;
    QTimer::singleShot(0, mainWindow, &QWidget::close);
    QTimer::singleShot(20, qApp, [&] {
        CouplesWindow *window = LoadedCouplesWindow();
        stayedOpen = window && window->isVisible() && lastClosed.isEmpty();
        if (window)
            window->close();
    });
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, qApp, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    safety.start(10000);
    QApplication::exec();

    QVERIFY(stayedOpen);
    QVERIFY(!timedOut);
    QCOMPARE(lastClosed.count(), 1);
}

// A click selects a line, Ctrl+click adds one, Shift+click the lines between; the
// click gives the list the keys; selected lines are drawn in the selection colours,
// their text at least 4.5 times as bright (or dark) as the selection, and the current
// line's frame at least 3 times against the yellow.
void TestCouplesWindow::selectWithTheMouse()
{
    CouplesWindow *window = OpenCouplesWindow(Archive(10));
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    const QColor yellow(Colours::LightYellow);
    // Right of the text (row 1 is never the current line, which the focus frame marks).
    const auto rightEdge = [&](qsizetype row) {
        return surface->grab().toImage().pixelColor(surface->width() - 4, surface->rowRect(row).center().y());
    };
    QCOMPARE(rightEdge(1), yellow);

    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, RowPoint(window, 1));
    QCOMPARE(surface->selectedRows(), QList<qsizetype>{1});
    QTRY_COMPARE(QApplication::focusWidget(), surface);

    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::ControlModifier, RowPoint(window, 3));
    QCOMPARE(surface->selectedRows(), (QList<qsizetype>{1, 3}));
    const QColor selection = rightEdge(1);
    QCOMPARE(selection, surface->selectionColour(QPalette::Active));
    QCOMPARE(selection.hue(), surface->palette().color(QPalette::Active, QPalette::Highlight).hue());
    const QRect textOfRow1 = surface->rowRect(1).adjusted(0, 1, 0, -1);
    QVERIFY(MostContrast(surface->grab().toImage(), textOfRow1, selection) >= 4.5);
    QCOMPARE(rightEdge(2), yellow);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::ShiftModifier, RowPoint(window, 5));
    QCOMPARE(surface->selectedRows(), (QList<qsizetype>{3, 4, 5}));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::ControlModifier, RowPoint(window, 4));
    QCOMPARE(surface->selectedRows(), (QList<qsizetype>{3, 5}));
    // The frame's right side, right of the text and clear of the selected lines around.
    const QRect current = surface->rowRect(4);
    const QRect frameSide(surface->width() - 1, current.top() + 2, 1, current.height() - 4);
    QCOMPARE(surface->currentRow(), 4);
    QVERIFY(MostContrast(surface->grab().toImage(), frameSide, yellow) >= 3);

    // Ctrl+A selects all; a click below the last couple selects none.
    QTest::keyClick(surface, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(surface->selectedRows().size(), 10);
    const QPoint below = surface->mapTo(window, QPoint(5, surface->rowRect(9).bottom() + 10));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, below);
    QVERIFY(!surface->hasSelection());
}

// The done-when's keys: Tab reaches the list, Down selects the couples in turn,
// Ctrl moves on without selecting and Ctrl+Space adds one; each current couple is
// scrolled into view.
void TestCouplesWindow::selectWithTheKeys()
{
    CouplesWindow *window = OpenWithListFocused(Archive(2000));
    QVERIFY(window);
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    QCOMPARE(surface->currentRow(), 0);
    QVERIFY(!surface->hasSelection()); // the keys are there, nothing is selected yet

    QTest::keyClick(surface, Qt::Key_Down);
    QTest::keyClick(surface, Qt::Key_Down);
    QCOMPARE(surface->selectedRows(), QList<qsizetype>{2});
    QTest::keyClick(surface, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(surface->currentRow(), 1999);
    QVERIFY(RowInView(window, 1999));
    QTest::keyClick(surface, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(surface, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(surface, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(surface->selectedRows(), (QList<qsizetype>{2, 1997}));
    QVERIFY(RowInView(window, 1997));

    // Page Up moves by the couples the frame shows; Shift+Home selects back to the top.
    const int page = surface->rowsPerPage();
    QVERIFY(page > 3);
    QTest::keyClick(surface, Qt::Key_PageUp);
    QCOMPARE(surface->selectedRows(), QList<qsizetype>{1997 - page});
    QVERIFY(RowInView(window, 1997 - page));
    QTest::keyClick(surface, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(surface->selectedRows().size(), 1997 - page + 1);
    QVERIFY(RowInView(window, 0));
    QTest::keyClick(surface, Qt::Key_PageDown);
    QCOMPARE(surface->selectedRows(), QList<qsizetype>{page});
}

// With a couple selected, the arrows move the selection while "&Sulje" has the keys;
// with none they scroll the list, as they always did.
void TestCouplesWindow::keysMoveTheSelectionFromAnywhere()
{
    CouplesWindow *window = OpenCouplesWindow(Archive(600));
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    auto *scroll = Control<QScrollBar>(window, u"VScroll1"_s);
    auto *close = Control<QPushButton>(window, u"Command1"_s);
    surface->selectRows({4}, 4);
    close->setFocus();
    QTest::keyClick(close, Qt::Key_Down);
    QCOMPARE(surface->selectedRows(), QList<qsizetype>{5});
    QTest::keyClick(close, Qt::Key_End);
    QCOMPARE(surface->selectedRows(), QList<qsizetype>{599});
    QVERIFY(RowInView(window, 599));

    surface->clearSelection();
    QTest::keyClick(close, Qt::Key_Home);
    QCOMPARE(scroll->value(), 0);
    QTest::keyClick(close, Qt::Key_Down);
    QCOMPARE(scroll->value(), 100);
    QVERIFY(!surface->hasSelection());
}

void TestCouplesWindow::copy_data()
{
    QTest::addColumn<QList<qsizetype>>("selected");
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<QString>("copied");
    QTest::newRow("none selected: all") << QList<qsizetype>{} << false
                                        << u"Pari 1 + Puoliso 1\nPari 2 + Puoliso 2\nPari 3 + Puoliso 3"_s;
    QTest::newRow("two selected") << QList<qsizetype>{0, 2} << false << u"Pari 1 + Puoliso 1\nPari 3 + Puoliso 3"_s;
    QTest::newRow("from the menu") << QList<qsizetype>{1} << true << u"Pari 2 + Puoliso 2"_s;
}

// Ctrl+C and "&Kopioi" copy the selected couples as shown, one a line.
void TestCouplesWindow::copy()
{
    QFETCH(QList<qsizetype>, selected);
    QFETCH(bool, fromMenu);
    QFETCH(QString, copied);
    CouplesWindow *window = OpenWithListFocused(Archive(3));
    QVERIFY(window);
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    surface->selectRows(selected, selected.value(0, 0));
    QGuiApplication::clipboard()->clear();
    if (fromMenu)
        ContextMenu([&] { QTest::keyClick(surface, Qt::Key_F10, Qt::ShiftModifier); }, u"&Kopioi"_s);
    else
        QTest::keyClick(surface, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void TestCouplesWindow::removeAsksFirst_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<qsizetype>>("selected");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("left");
    const QString one = u"Pari 1 + Puoliso 1"_s, two = u"Pari 2 + Puoliso 2"_s, three = u"Pari 3 + Puoliso 3"_s;
    QTest::newRow("one by Delete") << u"Delete"_s << QList<qsizetype>{1}
                                   << u"Poistetaanko pari 'Pari 2 + Puoliso 2' arkistosta?"_s
                                   << QStringList{one, three};
    QTest::newRow("two by Delete") << u"Delete"_s << QList<qsizetype>{0, 2} << u"Poistetaanko 2 paria arkistosta?"_s
                                   << QStringList{two};
    QTest::newRow("two by the menu") << u"&Poista"_s << QList<qsizetype>{0, 1} << u"Poistetaanko 2 paria arkistosta?"_s
                                     << QStringList{three};
    QTest::newRow("all by the menu") << u"&Tyhjennä arkisto…"_s << QList<qsizetype>{}
                                     << u"Tyhjennetäänkö arkisto? Kaikki 3 paria poistetaan."_s << QStringList{};
}

// Delete, "&Poista" and "&Tyhjennä arkisto…" ask first and name what goes; No
// keeps everything, Yes removes it from the list and from the main window's archive,
// which may have grown since the window opened.
void TestCouplesWindow::removeAsksFirst()
{
    QFETCH(QString, how);
    QFETCH(QList<qsizetype>, selected);
    QFETCH(QString, question);
    QFETCH(QStringList, left);
    for (const bool yes : {false, true}) {
        FakeArchive archive(Archive(3) + u"Uusi + Pari\r\n"_s);
        const QString before = archive.text;
        CouplesWindow *window = OpenWithListFocused(Archive(3), &archive);
        QVERIFY(window);
        auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
        surface->selectRows(selected, selected.value(0, 0));
        const Answers answers(yes);
        if (how == u"Delete")
            QTest::keyClick(surface, Qt::Key_Delete);
        else
            ContextMenu([&] { QTest::keyClick(surface, Qt::Key_Menu); }, how);
        QCOMPARE(answers.asked, QStringList{question});
        if (!yes) {
            QCOMPARE(surface->lines(), SplitLines(Archive(3)));
            QCOMPARE(archive.text, before);
        } else {
            QCOMPARE(surface->lines(), left);
            QCOMPARE(SplitLines(archive.text), left + QStringList{u"Uusi + Pari"_s});
            QVERIFY(!surface->hasSelection());
        }
        Unload();
    }
}

void TestCouplesWindow::realQuestionBox_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("removed");
    QTest::newRow("Enter: yes") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape: no") << int(Qt::Key_Escape) << false;
}

// The question is the program's own box: "HURMILA!", Yes and No, no icon, the
// couple's name as typed; Enter answers yes.
void TestCouplesWindow::realQuestionBox()
{
    QFETCH(int, key);
    QFETCH(bool, removed);
    FakeArchive archive(u"<b>Matti</b> + Maija\r\n"_s);
    CouplesWindow *window = OpenWithListFocused(archive.text, &archive);
    QVERIFY(window);
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    surface->selectRows({0}, 0);

    QString title, text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::Warning;
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        QTest::keyClick(box, Qt::Key(key));
    });
    answer.start();
    QTest::keyClick(surface, Qt::Key_Delete);
    answer.stop();

    QCOMPARE(title, u"HURMILA!"_s);
    QCOMPARE(text, u"Poistetaanko pari '<b>Matti</b> + Maija' arkistosta?"_s);
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(archive.text.isEmpty(), removed);
    QCOMPARE(surface->lines().isEmpty(), removed);
}

// Ctrl+Z and "Kum&oa" bring back what was removed last, in its place and selected,
// then what was removed before it; then nothing. A new window has nothing to undo.
void TestCouplesWindow::undoBringsBack()
{
    FakeArchive archive(Archive(6));
    CouplesWindow *window = OpenWithListFocused(archive.text, &archive);
    QVERIFY(window);
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    const Answers answers(true);
    surface->selectRows({1, 2}, 1);
    QTest::keyClick(surface, Qt::Key_Delete);
    surface->selectRows({3}, 3); // "Pari 6" now
    QTest::keyClick(surface, Qt::Key_Delete);
    archive.text += u"Uusi + Pari\r\n"_s; // a run added a couple meanwhile
    QCOMPARE(surface->lines().size(), 3);

    QTest::keyClick(surface, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(surface->lines(), SplitLines(Archive(6)).mid(0, 1) + SplitLines(Archive(6)).mid(3));
    QCOMPARE(surface->selectedRows(), QList<qsizetype>{3});
    const MenuSeen seen = ContextMenu([&] { QTest::keyClick(surface, Qt::Key_Menu); }, u"Kum&oa"_s);
    QCOMPARE(seen.texts, MenuTexts);
    QCOMPARE(surface->lines(), SplitLines(Archive(6)));
    QCOMPARE(surface->selectedRows(), (QList<qsizetype>{1, 2}));
    QCOMPARE(archive.text, Archive(6) + u"Uusi + Pari\r\n"_s);

    QTest::keyClick(surface, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(archive.text, Archive(6) + u"Uusi + Pari\r\n"_s);
    QVERIFY(!Control<QAction>(window, u"v_kumoa"_s)->isEnabled());
    QCOMPARE(answers.asked.size(), 2);

    Unload();
    window = OpenWithListFocused(archive.text, &archive);
    QVERIFY(window);
    QVERIFY(!Control<QAction>(window, u"v_kumoa"_s)->isEnabled());
}

void TestCouplesWindow::contextMenu_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("right button") << u"right button"_s;
    QTest::newRow("Menu key") << u"Menu"_s;
    QTest::newRow("Shift+F10") << u"Shift+F10"_s;
    QTest::newRow("Menu key on \"&Sulje\"") << u"Menu on Sulje"_s;
}

// The context menu opens with the right button (which selects the couple clicked),
// the Menu key and Shift+F10, with its six entries; those that have nothing to do
// are disabled.
void TestCouplesWindow::contextMenu()
{
    QFETCH(QString, how);
    FakeArchive archive(Archive(5));
    CouplesWindow *window = OpenWithListFocused(archive.text, &archive);
    QVERIFY(window);
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    if (how != u"right button")
        surface->selectRows({2}, 2);
    const MenuSeen seen = ContextMenu([&] {
        if (how == u"right button")
            QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, RowPoint(window, 2));
        else if (how == u"Menu")
            QTest::keyClick(window->windowHandle(), Qt::Key_Menu);
        else if (how == u"Shift+F10")
            QTest::keyClick(window->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
        else
            QTest::keyClick(Control(window, u"Command1"_s), Qt::Key_Menu);
    });
    QCOMPARE(seen.texts, MenuTexts);
    QCOMPARE(seen.enabled, (QList<bool>{true, true, true, false, true, true}));
    QCOMPARE(surface->selectedRows(), QList<qsizetype>{2});
}

void TestCouplesWindow::noRemovalWithoutArchive_data()
{
    QTest::addColumn<bool>("archiveGone");
    QTest::newRow("the main window has closed") << true;
    QTest::newRow("a run is in progress") << false;
}

// Without an archive to keep them (the main window has closed), or while it cannot
// change (a run), nothing is removed and nothing asked; copying still works.
void TestCouplesWindow::noRemovalWithoutArchive()
{
    QFETCH(bool, archiveGone);
    FakeArchive archive(Archive(3));
    CouplesWindow *window = OpenWithListFocused(archive.text, &archive);
    QVERIFY(window);
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    const Answers answers(true);
    surface->selectRows({0}, 0);
    QTest::keyClick(surface, Qt::Key_Delete);
    QCOMPARE(surface->lines().size(), 2);
    if (archiveGone)
        window->setArchive(nullptr);
    else
        archive.changeable = false;

    surface->selectRows({0}, 0);
    QTest::keyClick(surface, Qt::Key_Delete);
    QTest::keyClick(surface, Qt::Key_Z, Qt::ControlModifier);
    const MenuSeen seen = ContextMenu([&] { QTest::keyClick(surface, Qt::Key_Menu); });
    // The archive is taken out as long as there is one; nothing is brought in.
    QCOMPARE(seen.enabled, (QList<bool>{true, false, false, false, !archiveGone, false}));
    QCOMPARE(answers.asked.size(), 1);
    QCOMPARE(surface->lines().size(), 2);
    QCOMPARE(SplitLines(archive.text).size(), 2);
    QTest::keyClick(surface, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"Pari 2 + Puoliso 2"_s);
}

// An import adds what the archive lacks after what the window shows, selected; Ctrl+Z
// takes it back from the archive and the window, a removal after it first.
void TestCouplesWindow::importTakenBack()
{
    FakeArchive archive(Archive(2));
    CouplesWindow *window = OpenWithListFocused(archive.text, &archive);
    QVERIFY(window);
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    archive.toImport = {u"Uusi + Pari"_s, u"Pari 1 + Puoliso 1"_s, u"Toinen + Pari"_s};
    ContextMenu([&] { QTest::keyClick(surface, Qt::Key_Menu); }, u"T&uo arkisto…"_s);
    const QStringList imported = SplitLines(Archive(2)) + QStringList{u"Uusi + Pari"_s, u"Toinen + Pari"_s};
    QCOMPARE(surface->lines(), imported);
    QCOMPARE(surface->selectedRows(), (QList<qsizetype>{2, 3}));
    QCOMPARE(SplitLines(archive.text), imported);

    const Answers answers(true);
    surface->selectRows({0}, 0);
    QTest::keyClick(surface, Qt::Key_Delete);
    QTest::keyClick(surface, Qt::Key_Z, Qt::ControlModifier); // the removal
    QCOMPARE(SplitLines(archive.text), imported);
    QTest::keyClick(surface, Qt::Key_Z, Qt::ControlModifier); // the import
    QCOMPARE(archive.text, Archive(2));
    QCOMPARE(surface->lines(), SplitLines(Archive(2)));
    QVERIFY(!Control<QAction>(window, u"v_kumoa"_s)->isEnabled());
}

void TestCouplesWindow::accessKeysDoTheirCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("done");
    QTest::newRow("K: copy") << int(Qt::Key_K) << u"copied"_s;
    QTest::newRow("P: remove") << int(Qt::Key_P) << u"asked: Poistetaanko pari 'Pari 2 + Puoliso 2' arkistosta?"_s;
    QTest::newRow("T: clear") << int(Qt::Key_T) << u"asked: Tyhjennetäänkö arkisto? Kaikki 3 paria poistetaan."_s;
    QTest::newRow("O: undo") << int(Qt::Key_O) << u"brought back"_s;
    QTest::newRow("V: export") << int(Qt::Key_V) << u"exported"_s;
    QTest::newRow("U: import") << int(Qt::Key_U) << u"imported"_s;
}

// In the context menu each item has a key of its own, and the key chooses it.
void TestCouplesWindow::accessKeysDoTheirCommands()
{
    QFETCH(int, key);
    QFETCH(QString, done);
    FakeArchive archive(Archive(3));
    CouplesWindow *window = OpenWithListFocused(archive.text, &archive);
    QVERIFY(window);
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    archive.toImport = {u"Uusi + Pari"_s};
    Answers answers(true);
    if (key == Qt::Key_O) {
        surface->selectRows({0}, 0);
        QTest::keyClick(surface, Qt::Key_Delete);
        answers.asked.clear();
    }
    surface->selectRows({1}, 1);
    QGuiApplication::clipboard()->clear();
    QTimer press;
    press.setInterval(5);
    connect(&press, &QTimer::timeout, this, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            press.stop();
            QTest::keyClick(menu, Qt::Key(key));
        }
    });
    press.start();
    QTest::keyClick(surface, Qt::Key_Menu);
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QString seen;
    if (!answers.asked.isEmpty())
        seen = u"asked: "_s + answers.asked.join(u" | "_s);
    else if (QGuiApplication::clipboard()->text() == u"Pari 2 + Puoliso 2"_s)
        seen = u"copied"_s;
    else if (surface->lines() == SplitLines(Archive(3)) && key == Qt::Key_O)
        seen = u"brought back"_s;
    else if (archive.exports == 1)
        seen = u"exported"_s;
    else if (surface->lines().contains(u"Uusi + Pari"_s))
        seen = u"imported"_s;
    QCOMPARE(seen, done);
}

void TestCouplesWindow::focusBackAfterQuestion_data()
{
    QTest::addColumn<bool>("handedElsewhere");
    QTest::newRow("as the window manager leaves them") << false;
    QTest::newRow("handed to another window") << true;
}

// After the question box the keys are the 99% window's again, beside another window
// of the program, also where the window manager gives the activation to that one when
// the box closes; Ctrl+Z then brings the couple back.
void TestCouplesWindow::focusBackAfterQuestion()
{
    QFETCH(bool, handedElsewhere);
    QWidget other; // the main window, say
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    FakeArchive archive(Archive(3));
    CouplesWindow *window = OpenWithListFocused(archive.text, &archive);
    QVERIFY(window);
    auto *surface = Control<ArchiveSurface>(window, u"Picture2"_s);
    surface->selectRows({1}, 1);
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        // As a window manager that hands the keys elsewhere when the box closes.
        if (handedElsewhere)
            connect(box, &QDialog::finished, &other, [&other] { other.activateWindow(); });
        QTest::keyClick(box, Qt::Key_Return);
    });
    answer.start();
    QTest::keyClick(surface, Qt::Key_Delete);
    QCOMPARE(surface->lines().size(), 2);
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(surface->lines(), SplitLines(Archive(3)));
    QCOMPARE(archive.text, Archive(3));
}

QTEST_MAIN(TestCouplesWindow)
#include "tst_coupleswindow.moc"
