// The main window as first shown, its commands and view switches, and quitting.
#include "form1testing.h"

#include "ui/couples/coupleswindow.h"
#include "ui/design/backcolour.h"
#include "ui/design/colours.h"
#include "ui/widgets/clicklabel.h"
#include "ui/widgets/statusstrip.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace Form1Testing;

// Checks the main window against the design: positions, fonts, colours, icons, menus, keyboard
// use, pairing modes, result views, clearing, the progress bar and quitting. Tests that need a
// window build a fresh MainWindow, so no state passes from one test to the next, and reach its
// controls through controls() or by object name. The _data functions fill the tables that their
// namesakes read row by row. Where a test needs visibility, focus or drawn pixels, the window has
// to be shown first, and for keyboard focus also active; plain properties are read without showing
// it.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test function. The substitutes have to be registered before a
    // window resolves its fonts, or the families that fonts() expects from QFontInfo would depend
    // on the system's own fallback.
    void initTestCase() { RegisterFontSubstitutes(); }

    void controlsAtFirstShow_data();
    void controlsAtFirstShow();
    void firstState();
    void window();
    void fonts_data();
    void fonts();
    void colours();
    void coloursAsDrawn();
    void textBoxes();
    void menu();
    void accessKeys();
    void sharedAccessKey();
    void viewLabelsFromKeyboard_data();
    void viewLabelsFromKeyboard();
    void focusMarkOnlyWithKeyboardFocus();
    void optionFocusMark_data();
    void optionFocusMark();
    void buttonFocusOutline_data();
    void buttonFocusOutline();
    void icon();
    void iconSizes_data();
    void iconSizes();

    void pairingMode();
    void resultView_data();
    void resultView();
    void clearAllBoxes();
    void shape1Width_data();
    void shape1Width();
    void quitRunsUnload_data();
    void quitRunsUnload();
};

// The row name doubles as the control's object name, which the test uses to find the control.
// Positions are relative to the container: Option1 at left 120 lies 120 twips inside Frame1, which
// at 15 twips to the pixel is 8 pixels.
void TestMainWindow::controlsAtFirstShow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("twips"); // left, top, width, height
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("enabled");

    const QString window = u"clientArea"_s;
    const QString frame = u"Frame1"_s;
    const QString strip = u"Picture1"_s;
    // The two trailing flags default to true, so a row gives them just where the first state
    // differs: Check1 starts disabled, and txtbot10 and txtpäättymättömät start hidden in the very
    // rectangle that txttop10 fills.
    auto row = [](const char *name, const char *kind, const QString &in, QRect twips, const QString &text,
                  bool visible = true, bool enabled = true) {
        QTest::newRow(name) << QString::fromLatin1(kind) << in << twips << text << visible << enabled;
    };
    //   control              kind              in       left   top  width height  text
    // clang-format off
    row("Label3",             "QLabel",         window, {240,  120, 1935,  375}, u"Syötä nimet"_s);
    row("laatikko1",          "QPlainTextEdit", window, {240,  480, 2775, 1815}, QString());
    row("laatikko2",          "QPlainTextEdit", window, {240, 2400, 2775, 1575}, QString());
    row("Frame1",             "QGroupBox",      window, {240, 4080, 2775, 1815}, u"A-joukko kerrotaan joukon"_s);
    row("Option1",            "QRadioButton",   frame,  {120,  240,  495,  255}, u"A"_s);
    row("Option2",            "QRadioButton",   frame,  {960,  240, 1215,  255}, u"B kanssa"_s);
    row("Check1",             "QCheckBox",      frame,  {120,  600, 2415,  255}, u"Huomioi itserakkaus"_s, true, false);
    row("Label4",             "QLabel",         frame,  {120,  960, 1575,  375}, u"Avainsana:"_s);
    row("Command2",           "QPushButton",    frame,  {1680, 960,  975,  375}, u"&Tyhjennä"_s);
    row("txtavain",           "QLineEdit",      frame,  {120, 1320, 1455,  375}, u"LOVES"_s);
    row("Command1",           "QPushButton",    frame,  {1680, 1320, 975,  375}, u"&Laske!"_s);
    row("Label1",             "ClickLabel",     window, {3240, 120, 1215,  255}, u"TOP-10"_s);
    row("Label5",             "ClickLabel",     window, {4440, 120, 1215,  255}, u"BOT-10"_s);
    row("Label6",             "ClickLabel",     window, {5640, 120, 1695,  255}, u"Ei voi laskea"_s);
    row("txttop10",           "QPlainTextEdit", window, {3240, 480, 4455, 1815}, QString());
    row("txtbot10",           "QPlainTextEdit", window, {3240, 480, 4455, 1815}, QString(), false);
    row("txtpäättymättömät",  "QPlainTextEdit", window, {3240, 480, 4455, 1815}, QString(), false);
    row("Label2",             "QLabel",         window, {3240, 2400, 2655, 255}, u"Kaikki tulokset..."_s);
    row("txttulokset",        "QPlainTextEdit", window, {3240, 2760, 4455, 3135}, QString());
    row("Label8",             "QLabel",         window, {240, 6000, 6375,  255}, QString());
    // The strip is 7935 twips wide but window() expects a client area of 7905, so it runs 30
    // twips, or two pixels, past the right edge. This is why shape1Width() tells the bar's width
    // from the width seen.
    row("Picture1",           "StatusStrip",    window, {0,   6360, 7935,  255}, QString());
    row("Label10",            "QLabel",         strip,  {120,    0,  855,  255}, QString());
    row("Label7",             "QLabel",         strip,  {1200,   0, 6615,  255}, QString());
    row("Shape1",             "QWidget",        strip,  {0,      0,   15,  255}, QString());
    // clang-format on
}

void TestMainWindow::controlsAtFirstShow()
{
    QFETCH(QString, kind);
    QFETCH(QString, container);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);

    MainWindow window;
    QVERIFY(ShowAndWait(window));
    // The tag is decoded as UTF-8 because one control's name holds the letter ä several times.
    // Read as Latin-1 it would become a name that no control has.
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    QWidget *control = Control(window, name);
    QVERIFY2(control, qPrintable(name));

    // inherits() also accepts a subclass of the named class, so a row gives the least a control
    // has to be. On failure the message is the class the control really has.
    QVERIFY2(control->inherits(kind.toLatin1().constData()), control->metaObject()->className());
    QCOMPARE(control->parentWidget()->objectName(), container);
    QCOMPARE(InTwips(control->geometry()), twips);
    QCOMPARE(TextOf(control), text);
    // isVisible() is true only when the parents are shown as well, so this comparison means
    // something only after ShowAndWait().
    QCOMPARE(control->isVisible(), visible);
    QCOMPARE(control->isEnabled(), enabled);
}

void TestMainWindow::firstState()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();

    // Pairing mode B, nothing ticked.
    QVERIFY(!c.Option1->isChecked());
    QVERIFY(c.Option2->isChecked());
    QVERIFY(!c.Check1->isChecked());
    // The status strip: empty texts and a bar of 15 twips, 0.15 of the strip's units.
    QVERIFY(c.Label7->text().isEmpty());
    // One unit of the strip is 100 twips, so 0.15 is 15 twips, exactly one pixel. The bar is
    // therefore a thin visible line from the start, not absent.
    QCOMPARE(c.Picture1->barWidth(), 0.15);
    QVERIFY(c.Shape1->isVisible());
    // Typing starts in group A's list.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(c.laatikko1));
    // The stacking in the strip: the bar lies beneath both labels.
    const QObjectList children = c.Picture1->children();
    // Qt keeps sibling widgets in children() in stacking order, the lowest first. If the bar came
    // after a label it would be painted over that label's text.
    QVERIFY(children.indexOf(c.Shape1) < children.indexOf(c.Label10));
    QVERIFY(children.indexOf(c.Shape1) < children.indexOf(c.Label7));
    // With this attribute the bar takes no mouse events; they go to what it covers, however wide
    // it grows.
    QVERIFY(c.Shape1->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TestMainWindow::window()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();

    QCOMPARE(window.objectName(), u"Form1"_s);
    QCOMPARE(window.windowTitle(), u"//muLoTech Hurmila!"_s);
    QCOMPARE(window.centralWidget(), c.clientArea);
    // The size is wrapped in a rectangle at the origin because InTwips() is given rectangles here.
    // 7905 x 6615 twips are 527 x 441 pixels.
    QCOMPARE(InTwips(QRect(QPoint(), c.clientArea->size())), QRect(0, 0, 7905, 6615));
    // The client area lies below the menu bar.
    QCOMPARE(c.clientArea->y(), window.menuBar()->geometry().bottom() + 1);

    // Fixed border: the user cannot resize.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    // With the minimum equal to the maximum, this also pins the actual size to that one value, so
    // a window fixed at one size but shown at another would fail.
    QCOMPARE(window.size(), window.minimumSize());
    // Minimise and close, no maximise.
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Without this hint Qt may fall back on the platform's default title bar buttons, and leaving
    // out the maximise hint would then not be enough to remove the button.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));

    // The icon comes once the window has drawn its first frame.
    QTRY_VERIFY(!window.windowIcon().isNull());
}

// Rows are named after the controls. The last column is the family that text is really drawn with,
// so the rows hold where the design's faces are missing and the Liberation fonts are installed; an
// installed Arial would be reported as itself.
void TestMainWindow::fonts_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("drawnWith");

    const QString sans = u"Liberation Sans"_s;
    //                                 family              points  bold   italic  substitute
    // clang-format off
    QTest::newRow("Label3")      << u"Arial"_s         << 13.5  << true  << true  << sans;
    QTest::newRow("Label4")      << u"Arial"_s         << 13.5  << true  << true  << sans;
    QTest::newRow("Label1")      << u"Arial"_s         << 13.5  << true  << true  << sans;
    QTest::newRow("Label5")      << u"Arial"_s         << 13.5  << true  << true  << sans;
    QTest::newRow("Label6")      << u"Arial"_s         << 13.5  << true  << true  << sans;
    QTest::newRow("Label2")      << u"Arial"_s         << 13.5  << true  << true  << sans;
    QTest::newRow("Check1")      << u"Arial"_s         << 9.75  << true  << true  << sans;
    QTest::newRow("Label7")      << u"Arial"_s         << 9.75  << true  << true  << sans;
    QTest::newRow("txtavain")    << u"Courier New"_s   << 9.75  << false << false << u"Liberation Mono"_s;
    QTest::newRow("Label8")      << u"MS Sans Serif"_s << 8.25  << false << false << sans;
    // clang-format on
    // The window's own font, for the controls that name none.
    // clang-format off
    QTest::newRow("clientArea")  << u"MS Sans Serif"_s << 8.25  << true  << false << sans;
    QTest::newRow("Label10")     << u"MS Sans Serif"_s << 8.25  << true  << false << sans;
    QTest::newRow("laatikko1")   << u"MS Sans Serif"_s << 8.25  << true  << false << sans;
    QTest::newRow("txttulokset") << u"MS Sans Serif"_s << 8.25  << true  << false << sans;
    QTest::newRow("Frame1")      << u"MS Sans Serif"_s << 8.25  << true  << false << sans;
    QTest::newRow("Option2")     << u"MS Sans Serif"_s << 8.25  << true  << false << sans;
    QTest::newRow("Command1")    << u"MS Sans Serif"_s << 8.25  << true  << false << sans;
    // clang-format on
}

void TestMainWindow::fonts()
{
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, drawnWith);

    MainWindow window;
    const QWidget *control = Control(window, QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(control);
    const QFont font = control->font();
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSizeF(), points);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);
    QCOMPARE(QFontInfo(font).family(), drawnWith);
}

// Reads the colours from the palettes without showing the window, so it proves what the controls
// are told to use. Whether those colours reach the screen is left to coloursAsDrawn().
void TestMainWindow::colours()
{
    MainWindow window;
    const Form1Controls &c = window.controls();

    QCOMPARE(BackColour(c.clientArea), QColor(255, 0, 255));
    QCOMPARE(BackColour(c.Frame1), QColor(255, 0, 255));
    QCOMPARE(BackColour(c.Picture1), QColor(192, 0, 192));
    QCOMPARE(BackColour(c.Shape1), QColor(255, 255, 128));
    for (QWidget *box : std::initializer_list<QWidget *>{c.laatikko1, c.laatikko2, c.txtavain, c.txttop10, c.txtbot10,
                                                         c.txtpaattymattomat, c.txttulokset})
        QCOMPARE(box->palette().color(QPalette::Base), QColor(255, 255, 128));

    QCOMPARE(TextColour(c.Check1), QColor(0, 0, 0));
    // At the start Label1 is the chosen view and has the window's text colour, while Label5 and
    // Label6 are grey. resultView() checks that the colours move with the choice.
    QCOMPARE(TextColour(c.Label1), Colours::WindowText());
    QCOMPARE(TextColour(c.Label5), QColor(192, 192, 192));
    QCOMPARE(TextColour(c.Label6), QColor(192, 192, 192));
    for (QWidget *label : std::initializer_list<QWidget *>{c.Label3, c.Label4, c.Label2, c.Label8, c.Label7, c.Option1,
                                                           c.Option2, c.Frame1})
        QCOMPARE(TextColour(label), Colours::WindowText());
}

// Single pixels of the drawn window: the backgrounds, the transparent labels and the
// bar beneath them.
void TestMainWindow::coloursAsDrawn()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    // The full scale makes the bar span the strip, so it lies beneath both Label10 and Label7. At
    // the first width of one pixel, the samples taken two pixels inside the labels would miss it.
    window.setShape1Width(StatusStrip::ScaleWidth);

    const QImage image = c.clientArea->grab().toImage();
    // The point is given in a control's own coordinates and mapped to the client area, which is
    // what was grabbed. The result indexes the image directly, which fits as long as one device
    // pixel is one pixel.
    auto pixel = [&](QWidget *in, int x, int y) { return image.pixelColor(in->mapTo(c.clientArea, QPoint(x, y))); };
    const QColor magenta(255, 0, 255), lightYellow(255, 255, 128);

    QCOMPARE(pixel(c.clientArea, 4, 4), magenta);                 // bare background
    // The sample is taken near the top right corner, away from the caption's letters, so it shows
    // what lies behind the label.
    QCOMPARE(pixel(c.Label3, c.Label3->width() - 2, 2), magenta); // transparent label
    QCOMPARE(pixel(c.Frame1, 4, 50), magenta);                    // the frame's own
    QCOMPARE(pixel(c.laatikko1, 20, 20), lightYellow);
    QCOMPARE(pixel(c.Label10, 2, 2), lightYellow); // the bar beneath Label10
    QCOMPARE(pixel(c.Label7, 2, 2), lightYellow);  // ... and beneath Label7

    // 10 units are 1000 twips, about 67 pixels, so the right part of the strip is bare again. The
    // bar has to shrink as well as grow.
    window.setShape1Width(10);
    const QImage narrow = c.clientArea->grab().toImage();
    // Ten pixels in from the strip's right end is x = 519, clear of the bar and still inside the
    // 527 pixels of the client area. Closer than three pixels to the end, the point would fall
    // outside the grabbed image.
    const QPoint stripPoint = c.Picture1->mapTo(c.clientArea, QPoint(c.Picture1->width() - 10, 2));
    QCOMPARE(narrow.pixelColor(stripPoint), QColor(192, 0, 192));
}

void TestMainWindow::textBoxes()
{
    MainWindow window;
    const Form1Controls &c = window.controls();
    for (QPlainTextEdit *box : {c.laatikko1, c.laatikko2, c.txttop10, c.txtbot10, c.txtpaattymattomat, c.txttulokset}) {
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!box->isReadOnly()); // the result boxes take typing too
    }

    // The keyword box takes at most 8 typed characters.
    c.txtavain->clear();
    // The box starts with LOVES, so it has to be cleared first: otherwise just three of the ten
    // letters would fit. From empty, the first eight are taken and the final IN is dropped.
    QTest::keyClicks(c.txtavain, u"RAKKAUSKIN"_s);
    QCOMPARE(c.txtavain->text(), u"RAKKAUSK"_s);
}

void TestMainWindow::menu()
{
    MainWindow window;
    const Form1Controls &c = window.controls();

    // The design's menu first, then the second one, which leaves it as it was.
    const QList<QAction *> bar = window.menuBar()->actions();
    // The count guards against a stray third menu; the next two comparisons fix the order, with
    // the design's menu on the left.
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar.first()->menu(), c.v_hurmila);
    QCOMPARE(bar.last()->menu(), window.menus().v_ohje);
    QCOMPARE(window.menus().v_ohje->title(), u"&Ohje"_s);
    QCOMPARE(window.findChild<QMenu *>(u"v_hurmila"_s), c.v_hurmila);
    QCOMPARE(c.v_hurmila->title(), u"&Hurmila!"_s);

    const QList<QAction *> items = c.v_hurmila->actions();
    QCOMPARE(items, (QList<QAction *>{c.v_alkuyllari, c.v_puluset, c.v_pois}));
    const QStringList names{u"v_alkuylläri"_s, u"v_puluset"_s, u"v_pois"_s};
    const QStringList captions{u"&Alkuylläri!"_s, u"&Puluset..."_s, u"&Pois"_s};
    // Names, captions and actions are matched by index, so the three lists above must stay in the
    // same order. findChild() shows that an item can also be reached by its object name, ä
    // included.
    for (qsizetype i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i]->objectName(), names[i]);
        QCOMPARE(window.findChild<QAction *>(names[i]), items[i]);
        QCOMPARE(items[i]->text(), captions[i]);
        // The items are chosen by the underlined letter while the menu is open. A shortcut here
        // would trigger them from anywhere in the window.
        QVERIFY(items[i]->shortcuts().isEmpty());
    }
    QVERIFY(c.v_alkuyllari->isCheckable());
    QVERIFY(c.v_alkuyllari->isChecked());
    QVERIFY(!c.v_puluset->isCheckable());
}

void TestMainWindow::accessKeys()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const Form1Controls &c = window.controls();

    // Alt+T: "&Tyhjennä" (a button pressed by its access key clicks a moment later).
    c.laatikko1->setPlainText(u"Matti"_s);
    // Key presses go to the window's handle rather than to a control, so they arrive as the window
    // system would deliver them and the access key has to be found from there. The window must be
    // active for that, hence the wait above.
    QTest::keyClick(window.windowHandle(), Qt::Key_T, Qt::AltModifier);
    QTRY_VERIFY(c.laatikko1->toPlainText().isEmpty());

    // Alt+L: "&Laske!".
    QSignalSpy run(c.Command1, &QPushButton::clicked);
    QTest::keyClick(window.windowHandle(), Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE(run.count(), 1);

    // Alt+H opens the menu; A then chooses "&Alkuylläri!".
    QSignalSpy greeting(c.v_alkuyllari, &QAction::triggered);
    QTest::keyClick(window.windowHandle(), Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(c.v_hurmila->isVisible());
    // Once the menu is open the plain letter is enough, and it goes to the menu itself. The count
    // is compared at once because the unique letter triggers the item within the key press; the
    // hiding is waited for.
    QTest::keyClick(c.v_hurmila, Qt::Key_A);
    QCOMPARE(greeting.count(), 1);
    QTRY_VERIFY(!c.v_hurmila->isVisible());
}

// "&Puluset..." and "&Pois" share the access key P: P moves the highlight between the
// two without choosing, and Enter chooses the highlighted item.
void TestMainWindow::sharedAccessKey()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const Form1Controls &c = window.controls();
    QSignalSpy puluset(c.v_puluset, &QAction::triggered);
    QSignalSpy pois(c.v_pois, &QAction::triggered);

    QTest::keyClick(window.windowHandle(), Qt::Key_H, Qt::AltModifier);
    QTRY_VERIFY(c.v_hurmila->isVisible());
    // Three presses give Puluset, Pois and Puluset again. The third is needed to show that the
    // highlight wraps round instead of stopping at the last match, and the zero counts after it
    // show that moving triggers nothing.
    QTest::keyClick(c.v_hurmila, Qt::Key_P);
    QCOMPARE(c.v_hurmila->activeAction(), c.v_puluset);
    QTest::keyClick(c.v_hurmila, Qt::Key_P);
    QCOMPARE(c.v_hurmila->activeAction(), c.v_pois);
    QTest::keyClick(c.v_hurmila, Qt::Key_P);
    QCOMPARE(c.v_hurmila->activeAction(), c.v_puluset);
    QCOMPARE(puluset.count(), 0);
    QCOMPARE(pois.count(), 0);

    QTest::keyClick(c.v_hurmila, Qt::Key_Return);
    QCOMPARE(puluset.count(), 1);
    QCOMPARE(pois.count(), 0);
    // Choosing the item really opens the couples window, so the test has to close it again. The
    // wait allows the window to go away in the event loop rather than inside close(), and the main
    // window must survive that.
    QVERIFY(LoadedCouplesWindow());
    LoadedCouplesWindow()->close();
    QTRY_VERIFY(!LoadedCouplesWindow());
    QVERIFY(window.isVisible());
}

// The view labels take the focus with Tab, between the buttons and the result boxes,
// and switch the view on Space or Enter.
void TestMainWindow::viewLabelsFromKeyboard_data()
{
    // Keys and modifiers are stored as plain integers and turned back into Qt's types when
    // pressed. The keypad row carries KeypadModifier, which the labels have to accept although
    // Ctrl must stop a press.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void TestMainWindow::viewLabelsFromKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const Form1Controls &c = window.controls();
    // Both helpers look up the focused widget at the moment of the call, so keys follow the focus
    // as it moves. They need some widget to have the focus, which is why Command2 is given it
    // first.
    auto press = [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };
    auto tab = [](Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, m);
    };

    c.Command2->setFocus(Qt::TabFocusReason);
    tab();
    QCOMPARE(QApplication::focusWidget(), c.Label1);
    tab();
    QCOMPARE(QApplication::focusWidget(), c.Label5);
    press();
    QVERIFY(c.txtbot10->isVisible());
    QVERIFY(!c.txttop10->isVisible());
    QCOMPARE(TextColour(c.Label5), Colours::WindowText());
    QCOMPARE(TextColour(c.Label1), QColor(Colours::Grey));
    // Switching the view must not move the focus, or the following Tab would start from the wrong
    // place.
    QCOMPARE(QApplication::focusWidget(), c.Label5);

    tab();
    QCOMPARE(QApplication::focusWidget(), c.Label6);
    press();
    QVERIFY(c.txtpaattymattomat->isVisible());
    QVERIFY(!c.txtbot10->isVisible());
    tab(); // on to the box shown, then the full list
    QCOMPARE(QApplication::focusWidget(), c.txtpaattymattomat);
    tab();
    QCOMPARE(QApplication::focusWidget(), c.txttulokset);

    // Four steps back from txttulokset: txtpäättymättömät, Label6, Label5, Label1. This also shows
    // that Shift+Tab leaves the text boxes, and that the hidden result boxes are skipped.
    tab(Qt::ShiftModifier);
    tab(Qt::ShiftModifier);
    tab(Qt::ShiftModifier);
    tab(Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), c.Label1);
    press();
    QVERIFY(c.txttop10->isVisible());
    QVERIFY(!c.txtpaattymattomat->isVisible());

    // Keys with a modifier are not a press.
    tab();
    // The focus is on Label5 after the Tab. If Ctrl were ignored, this press would switch to
    // BOT-10 and hide txttop10.
    QTest::keyClick(c.Label5, Qt::Key(key), Qt::ControlModifier);
    QVERIFY(c.txttop10->isVisible());
}

// A mouse user never sees a focus mark: a click on a view label leaves the focus where
// it was. The mark shows only while a label has the keyboard focus.
void TestMainWindow::focusMarkOnlyWithKeyboardFocus()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const Form1Controls &c = window.controls();

    c.Command2->setFocus();
    QTest::mouseClick(c.Label1, Qt::LeftButton);
    QVERIFY(c.txttop10->isVisible());
    QCOMPARE(QApplication::focusWidget(), c.Command2);
    // Label1 is the chosen view already, so its text colour stays the same throughout. This
    // picture can therefore serve as the reference, and a difference later on can come only from
    // the focus.
    const QImage unfocused = c.Label1->grab().toImage();

    QTest::keyClick(c.Command2, Qt::Key_Tab);
    QVERIFY(c.Label1->hasFocus());
    QVERIFY(c.Label1->grab().toImage() != unfocused);

    QTest::keyClick(c.Label1, Qt::Key_Tab);
    QVERIFY(!c.Label1->hasFocus());
    // The picture has to match pixel for pixel, so a mark left behind after the focus moves on is
    // caught.
    QCOMPARE(c.Label1->grab().toImage(), unfocused);
}

void TestMainWindow::optionFocusMark_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Option1") << u"Option1"_s;
    QTest::newRow("Option2") << u"Option2"_s;
    QTest::newRow("Check1") << u"Check1"_s;
}

// The option buttons and the check box show the keyboard focus by a frame in the
// window's text colour round their caption, where the style puts its focus frame;
// after a mouse click there is none.
void TestMainWindow::optionFocusMark()
{
    QFETCH(QString, name);
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const Form1Controls &c = window.controls();
    c.Option1->click(); // pairing mode A, so that Check1 is enabled
    auto *control = qobject_cast<QAbstractButton *>(Control(window, name));
    QVERIFY(control && control->isEnabled());

    // The pixels of the window's text colour on the outline of the focus frame.
    const auto markPixels = [control] {
        // initFrom() copies the state, rectangle and palette but not the caption. The text has to
        // be set as well, because the style measures it to place the focus rectangle.
        QStyleOptionButton option;
        option.initFrom(control);
        option.text = control->text();
        const bool radio = qobject_cast<QRadioButton *>(control) != nullptr;
        const QRect frame = control->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonFocusRect : QStyle::SE_CheckBoxFocusRect, &option, control);
        const QImage image = control->grab().toImage();
        const QRgb text = Colours::WindowText().rgb();
        const double scale = image.devicePixelRatio();
        int marked = 0;
        int outline = 0;
        // QRect's right() and bottom() are inclusive. Drawing in by one keeps the samples off the
        // last column and row. Just the top and bottom edges are walked, so an r 80 pixels wide
        // gives an outline of 160 samples.
        const QRect r = frame.adjusted(0, 0, -1, -1);
        for (int x = r.left(); x <= r.right(); ++x) {
            for (const int y : {r.top(), r.bottom()}) {
                ++outline;
                // Logical positions are scaled to device pixels, since image.pixel() counts those.
                // The match is exact, so smoothed pixels of the caption are not counted as part of
                // the mark.
                marked += image.pixel(QPoint(int(x * scale), int(y * scale))) == text;
            }
        }
        return std::pair(marked, outline);
    };

    c.laatikko1->setFocus(Qt::MouseFocusReason);
    // Letters of the caption may touch the outline and count as marked. Taking this number without
    // focus lets the later checks look at the increase alone.
    const int unfocused = markPixels().first;
    QTest::mouseClick(control, Qt::LeftButton);
    // The click does give the control the focus, so the unchanged count below shows that the mark
    // depends on how the focus came, not merely on having it.
    QVERIFY(control->hasFocus());
    QCOMPARE(markPixels().first, unfocused);

    // Tab from the first list, as a keyboard user gets there.
    c.laatikko1->setFocus(Qt::MouseFocusReason);
    // The limit ends the test with a failure if Tab never reaches the control, instead of looping
    // for ever.
    for (int i = 0; i < 8 && !control->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(control->hasFocus());
    const auto [marked, outline] = markPixels();
    // With 160 samples this asks for 20 more marked pixels than without focus. A line that draws
    // just every second pixel would still give 80, so dotted frames pass as well as solid ones.
    QVERIFY2(marked >= unfocused + outline / 8,
             qPrintable(u"%1 of %2, %3 before"_s.arg(marked).arg(outline).arg(unfocused)));
}

void TestMainWindow::buttonFocusOutline_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Command1") << u"Command1"_s;
    QTest::newRow("Command2") << u"Command2"_s;
}

// The push buttons on the magenta frame mark the keyboard focus with an outline of
// at least 3 : 1 against the magenta round them: the pixels that the focus changes,
// at least one in two along the button's edge.
void TestMainWindow::buttonFocusOutline()
{
    QFETCH(QString, name);
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *button = qobject_cast<QPushButton *>(Control(window, name));
    // The relative luminance of an sRGB colour: each channel is made linear, then weighted. Black
    // gives 0 and white 1; pure magenta (255, 0, 255) gives 0.2126 + 0.0722 = 0.2848.
    const auto luminance = [](QRgb colour) {
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
    };
    const double magenta = luminance(Colours::Magenta);
    window.controls().laatikko1->setFocus(Qt::MouseFocusReason);
    const QImage unfocused = button->grab().toImage();
    window.controls().laatikko1->setFocus(Qt::MouseFocusReason);
    for (int i = 0; i < 12 && !button->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(button->hasFocus());
    const QImage focused = button->grab().toImage();
    int strong = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            const QRgb pixel = focused.pixel(x, y);
            // Pixels that the focus leaves alone are skipped, so a dark caption or border that is
            // there anyway adds nothing to the count.
            if (pixel == unfocused.pixel(x, y))
                continue;
            const double l = luminance(pixel);
            // Putting the larger luminance on top makes the ratio work for lighter and darker
            // pixels alike. Against pure magenta at 0.2848, a pixel needs a luminance of about
            // 0.954 or more, or 0.062 or less: nearly white or nearly black.
            strong += (std::max(l, magenta) + 0.05) / (std::min(l, magenta) + 0.05) >= 3.0;
        }
    }
    // The buttons are 975 x 375 twips, or 65 x 25 pixels, so the edge comes to 180 and at least 90
    // strong pixels are needed at one device pixel per pixel.
    const int edge = 2 * (focused.width() + focused.height());
    QVERIFY2(strong >= edge / 2, qPrintable(u"%1 pixels of at least 3 : 1, edge %2"_s.arg(strong).arg(edge)));
}

// The icon at one device pixel per pixel is the window's own 32 x 32 icon, drawn in at
// most 16 colours.
void TestMainWindow::icon()
{
    const QImage drawing = QImage(u":/hurmila/icons/hurmila-32.png"_s).convertToFormat(QImage::Format_ARGB32);
    // A picture missing from the resources loads as a null image of size 0 x 0 and fails here,
    // before its pixels are read.
    QCOMPARE(drawing.size(), QSize(32, 32));
    // Fully transparent pixels are left out because their stored colour is never seen. The alpha
    // is part of the key, so the same colour at two opacities counts twice.
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (qAlpha(drawing.pixel(x, y)) != 0)
                colours.insert(drawing.pixel(x, y));
    QVERIFY(colours.size() <= 16);
    // The upper limit alone would also accept an empty or single-coloured picture.
    QVERIFY(colours.size() >= 2);
}

// The window icon holds the whole icon set and hands out each picture unscaled where
// the device pixels ask for its size.
void TestMainWindow::iconSizes_data()
{
    QTest::addColumn<int>("size");      // asked for, in pixels
    QTest::addColumn<double>("ratio");  // device pixels per pixel
    QTest::addColumn<int>("rendering"); // the picture expected, in device pixels

    QTest::newRow("16 at 1x") << 16 << 1.0 << 16;
    QTest::newRow("22 at 1x") << 22 << 1.0 << 22;
    QTest::newRow("24 at 1x") << 24 << 1.0 << 24;
    QTest::newRow("32 at 1x") << 32 << 1.0 << 32;
    // The expected size is the size asked for times the ratio: 32 x 1.5 = 48. The same 32 pixels
    // therefore need three different pictures at 1x, 1.5x and 2x.
    QTest::newRow("32 at 1.5x") << 32 << 1.5 << 48;
    QTest::newRow("32 at 2x") << 32 << 2.0 << 64;
    QTest::newRow("64 at 2x") << 64 << 2.0 << 128;
    QTest::newRow("128 at 2x") << 128 << 2.0 << 256;
}

void TestMainWindow::iconSizes()
{
    QFETCH(int, size);
    QFETCH(double, ratio);
    QFETCH(int, rendering);

    const QImage expected = QImage(u":/hurmila/icons/hurmila-%1.png"_s.arg(rendering))
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(expected.size(), QSize(rendering, rendering));
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    QTRY_VERIFY(!window.windowIcon().isNull());
    const QIcon icon = window.windowIcon();
    // Checks that the picture is in the icon's set, so that the match below cannot come from
    // scaling another size.
    QVERIFY(icon.availableSizes().contains(QSize(rendering, rendering)));
    // Compared premultiplied, as the icon holds its pictures, so that half-transparent
    // edge pixels compare exactly.
    QImage shown = icon.pixmap(QSize(size, size), ratio).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown.devicePixelRatio(), ratio);
    // The expected image was loaded with a ratio of 1, and QCOMPARE compares the ratios of images
    // too. It is reset only after its own check above.
    shown.setDevicePixelRatio(1.0);
    QCOMPARE(shown, expected);
}

void TestMainWindow::pairingMode()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    c.laatikko1->setPlainText(u"Matti\nPekka"_s);
    c.laatikko2->setPlainText(u"Maija\nLiisa"_s);

    // "A": one tall list reaching just above the frame, the check box usable.
    QTest::mouseClick(c.Option1, Qt::LeftButton);
    QVERIFY(c.Option1->isChecked());
    QVERIFY(!c.Option2->isChecked());
    // The tall list ends where the second one did: 480 + 3495 = 3975 = 2400 + 1575. Frame1 starts
    // at 4080, so a gap of 105 twips, or 7 pixels, remains.
    QCOMPARE(InTwips(c.laatikko1->geometry()), QRect(240, 480, 2775, 3495));
    QVERIFY(!c.laatikko2->isVisible());
    // Mode A hides the second list but must not empty it; the names have to be there again when
    // mode B returns.
    QCOMPARE(c.laatikko2->toPlainText(), u"Maija\nLiisa"_s);
    QVERIFY(c.Check1->isEnabled());
    QVERIFY(!c.Check1->isChecked());

    QTest::mouseClick(c.Check1, Qt::LeftButton);
    QVERIFY(c.Check1->isChecked());

    // "B kanssa": both lists again, the tick kept on a disabled check box.
    QTest::mouseClick(c.Option2, Qt::LeftButton);
    QVERIFY(c.Option2->isChecked());
    QVERIFY(!c.Option1->isChecked());
    QCOMPARE(InTwips(c.laatikko1->geometry()), QRect(240, 480, 2775, 1815));
    QVERIFY(c.laatikko2->isVisible());
    QCOMPARE(c.laatikko2->toPlainText(), u"Maija\nLiisa"_s);
    QVERIFY(!c.Check1->isEnabled());
    QVERIFY(c.Check1->isChecked());

    // Clicking the option already selected changes nothing.
    QTest::mouseClick(c.Option2, Qt::LeftButton);
    QCOMPARE(InTwips(c.laatikko1->geometry()), QRect(240, 480, 2775, 1815));
    QVERIFY(c.laatikko2->isVisible());
    QVERIFY(!c.Check1->isEnabled());
    QCOMPARE(c.laatikko1->toPlainText(), u"Matti\nPekka"_s);

    // The layout follows Option2 alone, whichever option ran the routine.
    c.Option1->setChecked(true);
    // setChecked() emits no clicked(), so the routine is called by hand. Checking Option1 unchecks
    // Option2, and that state alone has to be enough for the layout.
    window.ApplyPairingMode();
    QVERIFY(!c.laatikko2->isVisible());
    QVERIFY(c.Check1->isEnabled());
}

void TestMainWindow::resultView_data()
{
    QTest::addColumn<QString>("before"); // the view label clicked first
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("shown");

    QTest::newRow("TOP-10 to BOT-10") << u"Label1"_s << u"Label5"_s << u"txtbot10"_s;
    QTest::newRow("BOT-10 to Ei voi laskea") << u"Label5"_s << u"Label6"_s << u"txtpäättymättömät"_s;
    QTest::newRow("Ei voi laskea to TOP-10") << u"Label6"_s << u"Label1"_s << u"txttop10"_s;
    // Clicking the view already shown must leave it shown: a handler that toggled the box would
    // fail here.
    QTest::newRow("BOT-10 again") << u"Label5"_s << u"Label5"_s << u"txtbot10"_s;
    QTest::newRow("Ei voi laskea to BOT-10") << u"Label6"_s << u"Label5"_s << u"txtbot10"_s;
}

void TestMainWindow::resultView()
{
    QFETCH(QString, before);
    QFETCH(QString, click);
    QFETCH(QString, shown);

    MainWindow window;
    QVERIFY(ShowAndWait(window));
    // The two lists run in parallel, so boxes[i] belongs to labels[i]. The loop below relies on
    // this when it compares a box's visibility and its label's colour by one index.
    const QStringList boxes{u"txttop10"_s, u"txtbot10"_s, u"txtpäättymättömät"_s};
    const QStringList labels{u"Label1"_s, u"Label5"_s, u"Label6"_s};
    for (const QString &box : boxes)
        static_cast<QPlainTextEdit *>(Control(window, box))->setPlainText(box + u" text"_s);

    QTest::mouseClick(Control(window, before), Qt::LeftButton);
    QTest::mouseClick(Control(window, click), Qt::LeftButton);

    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const auto *box = static_cast<QPlainTextEdit *>(Control(window, boxes[i]));
        QCOMPARE(box->isVisible(), boxes[i] == shown);
        // Each box was given a text of its own, so a switch that moved text between boxes instead
        // of showing another one would be noticed.
        QCOMPARE(box->toPlainText(), boxes[i] + u" text"_s);
        const QColor expected = labels[i] == click ? Colours::WindowText() : QColor(192, 192, 192);
        QCOMPARE(TextColour(Control(window, labels[i])), expected);
    }
}

void TestMainWindow::clearAllBoxes()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();

    // Everything the clear button must leave alone, in a state other than the first.
    QTest::mouseClick(c.Option1, Qt::LeftButton);
    QTest::mouseClick(c.Check1, Qt::LeftButton);
    QTest::mouseClick(c.Label5, Qt::LeftButton);
    c.txtavain->setText(u"HALI"_s);
    c.Label8->setText(u"Pareja: 4"_s);
    c.Label10->setText(u"100%"_s);
    // This differs from the starting width of 0.15, so a reset of the bar to its first state would
    // show up below.
    window.setShape1Width(0.01);
    CalcState &state = window.state();
    state.archive99Text = u"Matti + Maija\r\n"_s;
    state.allResultsText = u"1. Matti + Maija = 99\r\n"_s;
    state.pairCount = 4;
    state.rankValue[1] = u"99"_s;

    QStringList emptied;
    for (QPlainTextEdit *box : {c.laatikko1, c.laatikko2, c.txttop10, c.txtbot10, c.txtpaattymattomat, c.txttulokset}) {
        box->setPlainText(u"jotain"_s);
        // Connected only after the box has been filled, so the list records the clearing and not
        // the test's own setup.
        connect(box, &QPlainTextEdit::textChanged, this, [&emptied, box] { emptied << box->objectName(); });
    }
    // Set after the loop because filling the stacked result boxes can run their change handlers,
    // which write to this label. Set earlier, the text could be replaced before the button is
    // pressed.
    c.Label7->setText(u"Odota hetki..."_s);

    QTest::mouseClick(c.Command2, Qt::LeftButton);

    // The order of clearing is part of what is checked, and it differs from the loop above: the
    // lists first, then txtpäättymättömät and txttulokset, and the TOP-10 and BOT-10 boxes last. A
    // box cleared twice with a change each time would also fail.
    QCOMPARE(emptied,
             (QStringList{u"laatikko1"_s, u"laatikko2"_s, u"txtpäättymättömät"_s, u"txttulokset"_s, u"txttop10"_s,
                          u"txtbot10"_s}));
    for (QPlainTextEdit *box : {c.laatikko1, c.laatikko2, c.txttop10, c.txtbot10, c.txtpaattymattomat, c.txttulokset})
        QVERIFY2(box->toPlainText().isEmpty(), qPrintable(box->objectName()));

    // Emptying the stacked result boxes ran their change handlers.
    QCOMPARE(c.Label7->text(), u"Hurmila!"_s);
    // Nothing else changed.
    QCOMPARE(c.txtavain->text(), u"HALI"_s);
    QVERIFY(c.Option1->isChecked());
    QVERIFY(c.Check1->isChecked());
    QVERIFY(c.Check1->isEnabled());
    QVERIFY(!c.laatikko2->isVisible());
    QVERIFY(c.txtbot10->isVisible());
    QVERIFY(!c.txttop10->isVisible());
    QCOMPARE(c.Label8->text(), u"Pareja: 4"_s);
    QCOMPARE(c.Label10->text(), u"100%"_s);
    QCOMPARE(c.Picture1->barWidth(), 0.01);
    QCOMPARE(state.archive99Text, u"Matti + Maija\r\n"_s);
    QCOMPARE(state.allResultsText, u"1. Matti + Maija = 99\r\n"_s);
    QCOMPARE(state.pairCount, 4);
    QCOMPARE(state.rankValue[1], u"99"_s);

    // Emptying boxes that are already empty changes no text, so no handler runs.
    emptied.clear();
    c.Label7->setText(u"Odota hetki..."_s);
    QTest::mouseClick(c.Command2, Qt::LeftButton);
    QVERIFY(emptied.isEmpty());
    // The label was set to a text other than the one the handlers write, so a handler that ran
    // after all would be caught even if no box reported a change.
    QCOMPARE(c.Label7->text(), u"Odota hetki..."_s);
}

void TestMainWindow::shape1Width_data()
{
    QTest::addColumn<double>("units");
    QTest::addColumn<int>("pixels"); // the bar's width; 0: not shown
    QTest::addColumn<int>("seen");   // how much of it the window shows

    // The strip is 529 pixels wide (7935 twips); the client area 527 (7905 twips).
    // clang-format off
    QTest::newRow("none")         << 0.0   << 0   << 0;
    // 0.01 units are a single twip, a fifteenth of a pixel, yet one pixel is expected: a width
    // above zero is never rounded away, while zero hides the bar.
    QTest::newRow("sliver")       << 0.01  << 1   << 1;
    QTest::newRow("15 twips")     << 0.15  << 1   << 1;
    // 50 units are 5000 twips, and 5000 / 15 = 333.3 gives 333 pixels. Likewise 100 units are
    // 10000 twips, or 666.7, which rounds up to 667. The scale is thus not a percentage of the
    // strip, which is full at 79.35.
    QTest::newRow("50 %")         << 50.0  << 333 << 333;
    QTest::newRow("whole strip")  << 79.35 << 529 << 527;
    QTest::newRow("100 %")        << 100.0 << 667 << 527;
    // clang-format on
}

void TestMainWindow::shape1Width()
{
    QFETCH(double, units);
    QFETCH(int, pixels);
    QFETCH(int, seen);

    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();

    window.setShape1Width(units);
    // The strip hands back the width as it was set, without rounding to pixels or cutting it at
    // the strip's end.
    QCOMPARE(c.Picture1->barWidth(), units);
    QCOMPARE(c.Shape1->isVisible(), pixels > 0);
    if (pixels > 0) {
        QCOMPARE(c.Shape1->geometry(), QRect(0, 0, pixels, c.Picture1->height()));
        // The geometry may reach past the strip, but visibleRegion() is clipped by the parents.
        // For 100 units the bar is 667 pixels wide and 527 of them can be seen, the width of the
        // client area.
        QCOMPARE(c.Shape1->visibleRegion().boundingRect().width(), seen);
    }
}

void TestMainWindow::quitRunsUnload_data()
{
    QTest::addColumn<bool>("throughMenu");
    QTest::newRow("&Pois") << true;
    QTest::newRow("close box") << false;
}

void TestMainWindow::quitRunsUnload()
{
    QFETCH(bool, throughMenu);

    MainWindow window;
    QVERIFY(ShowAndWait(window));
    // The spy has to exist before the window is closed, since it records only signals emitted
    // after it was made.
    QSignalSpy unloaded(&window, &MainWindow::unloaded);

    if (throughMenu)
        window.controls().v_pois->trigger();
    else
        window.close();

    // Compared without waiting, so the signal has to be emitted before trigger() or close()
    // returns. Exactly one is expected: a menu path that ran the unloading itself and then again
    // through the close event would give two.
    QCOMPARE(unloaded.count(), 1);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
