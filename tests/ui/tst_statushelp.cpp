// The status line explains the control under the pointer and returns to "Hurmila!"
// over the bare background and when a stacked result box changes its text.
#include "form1testing.h"

#include "ui/widgets/statusstrip.h"

#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Form1Testing;

namespace {

// Written to Label7 before a step, so that finding it there afterwards shows nothing wrote to the
// status line. It must differ from every real status text.
const QString Unchanged = u"(unchanged)"_s;

// Moves the pointer as the window system would: to a point of the window, so that Qt
// itself finds the widget under it.
void MovePointerTo(MainWindow &window, QWidget *over, QPoint at)
{
    // `at` is in the coordinates of `over`, which must be a descendant of the window for mapTo.
    // windowHandle() is null until the window has a native window, so callers show it first.
    QTest::mouseMove(window.windowHandle(), over->mapTo(&window, at));
}

} // namespace

// Qt Test pairs each test with its `_data` function by name and runs the test once per row. Each
// test builds its own MainWindow, so the status text, mode and bar width of one row can't leak
// into the next.
class TestStatusHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterFontSubstitutes(); }

    void emptyAtFirstShow();
    void pointerMoves_data();
    void pointerMoves();
    void runButtonDuringRun();
    void resultBoxChanges_data();
    void resultBoxChanges();
};

void TestStatusHelp::emptyAtFirstShow()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    // Checked before the pointer moves: the first move over the background already writes a text.
    QVERIFY(window.controls().Label7->text().isEmpty());

    MovePointerTo(window, window.controls().clientArea, QPoint(4, 4));
    QCOMPARE(window.controls().Label7->text(), u"Hurmila!"_s);
}

void TestStatusHelp::pointerMoves_data()
{
    QTest::addColumn<QString>("over"); // a control, or "scroll bar of <box>"
    QTest::addColumn<QPoint>("at");    // inside it; (-1, -1): its centre
    QTest::addColumn<bool>("modeA");   // switch to pairing mode A first
    QTest::addColumn<double>("bar");   // Shape1's width in strip units
    QTest::addColumn<QString>("status");

    const QPoint centre(-1, -1);
    const QString keyword = u"Klassinen avainsana on 'LOVES', suosi sitä!"_s;
    const QString strip = u"Kertoo ohjelman tilasta"_s;
    //                                   over                    at          mode A   bar      status text
    QTest::newRow("background") << u"clientArea"_s << QPoint(4, 4) << false << 0.15 << u"Hurmila!"_s;
    QTest::newRow("mode A: where laatikko2 was")
        // clang-format off
                                     << u"clientArea"_s    << QPoint(100, 270) << true << 0.15 << u"Hurmila!"_s;
    QTest::newRow("Label3")          << u"Label3"_s        << centre << false << 0.15 << u"Muoto: 'Matti Meikäläinen [enter]'"_s;
    QTest::newRow("laatikko1")       << u"laatikko1"_s     << centre << false << 0.15 << u"Joukko A 'Matti Meikäläinen [enter]'"_s;
    // clang-format on
    QTest::newRow("laatikko1, mode A, low down")
        // clang-format off
                                     << u"laatikko1"_s     << QPoint(50, 200) << true << 0.15 << u"Joukko A 'Matti Meikäläinen [enter]'"_s;
    QTest::newRow("laatikko2")       << u"laatikko2"_s     << centre << false << 0.15 << u"Joukko B 'Maija Meikäläinen [enter]'"_s;
    QTest::newRow("Check1, mode A")  << u"Check1"_s        << centre << true  << 0.15 << u"Laskee myös itserakkausprosentit"_s;
    QTest::newRow("Label4")          << u"Label4"_s        << centre << false << 0.15 << keyword;
    QTest::newRow("txtavain")        << u"txtavain"_s      << centre << false << 0.15 << keyword;
    QTest::newRow("Command2")        << u"Command2"_s      << centre << false << 0.15 << u"Tyhjentää nimet"_s;
    QTest::newRow("Command1")        << u"Command1"_s      << centre << false << 0.15 << u"Laskee prosentit"_s;
    QTest::newRow("Label1")          << u"Label1"_s        << centre << false << 0.15 << u"Kymmenen suloisinta paria"_s;
    QTest::newRow("Label5")          << u"Label5"_s        << centre << false << 0.15 << u"Kymmenen mahdollisiman vähän suloista paria"_s;
    QTest::newRow("Label6")          << u"Label6"_s        << centre << false << 0.15 << u"Prosenttia ei voi laskea näillä nimillä"_s;
    QTest::newRow("Label2")          << u"Label2"_s        << centre << false << 0.15 << u"Kaikki prosentit"_s;
    QTest::newRow("txttulokset")     << u"txttulokset"_s   << centre << false << 0.15 << u"Kaikki prosentit"_s;
    QTest::newRow("Picture1")        << u"Picture1"_s      << QPoint(72, 8) << false << 0.15 << strip;
    // clang-format on
    QTest::newRow("Picture1 over Shape1") << u"Picture1"_s << QPoint(72, 8) << false << 79.35 << strip;
    // clang-format off
    QTest::newRow("Label7")          << u"Label7"_s        << centre << false << 0.15 << strip;
    QTest::newRow("Label7 over Shape1") << u"Label7"_s     << centre << false << 100.0 << strip;
    // clang-format on

    // Places without a status text of their own.
    // clang-format off
    QTest::newRow("Check1 disabled") << u"Check1"_s        << centre << false << 0.15 << Unchanged;
    QTest::newRow("Frame1")          << u"Frame1"_s        << QPoint(3, 50) << false << 0.15 << Unchanged;
    QTest::newRow("Option1")         << u"Option1"_s       << centre << false << 0.15 << Unchanged;
    QTest::newRow("Option2")         << u"Option2"_s       << centre << false << 0.15 << Unchanged;
    QTest::newRow("Label8")          << u"Label8"_s        << centre << false << 0.15 << Unchanged;
    QTest::newRow("Label10")         << u"Label10"_s       << centre << false << 0.15 << Unchanged;
    QTest::newRow("Label10 over Shape1") << u"Label10"_s   << centre << false << 50.0 << Unchanged;
    QTest::newRow("txttop10")        << u"txttop10"_s      << centre << false << 0.15 << Unchanged;
    // clang-format on
    QTest::newRow("scroll bar of laatikko1") << u"scroll bar of laatikko1"_s << centre << false << 0.15 << Unchanged;
    QTest::newRow("menu bar") << u"menu bar"_s << centre << false << 0.15 << Unchanged;
}

void TestStatusHelp::pointerMoves()
{
    QFETCH(QString, over);
    QFETCH(QPoint, at);
    QFETCH(bool, modeA);
    QFETCH(double, bar);
    QFETCH(QString, status);

    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    if (modeA)
        QTest::mouseClick(c.Option1, Qt::LeftButton);
    // Set before the pointer moves, so that the pointer meets the bar at its final width.
    window.setShape1Width(bar);

    // "scroll bar of " is 14 characters long, so mid(14) turns "scroll bar of laatikko1" into
    // "laatikko1". The cast is unchecked: such a row may name only a QPlainTextEdit.
    QWidget *target = nullptr;
    if (over == u"menu bar"_s)
        target = window.menuBar();
    else if (over.startsWith(u"scroll bar of "_s))
        target = static_cast<QPlainTextEdit *>(Control(window, over.mid(14)))->verticalScrollBar();
    else
        target = Control(window, over);
    // A hidden target would let the move reach whatever lies at that point, and the row would then
    // test another widget.
    QVERIFY2(target && target->isVisible(), qPrintable(over));
    // Worked out after the mode switch, from the size the target has by then. rect() starts at (0,
    // 0), so a 100 x 20 widget gives (49, 9).
    if (at == QPoint(-1, -1))
        at = target->rect().center();

    // Start from a known text somewhere else, then move to the place.
    c.Label7->setText(Unchanged);
    // Two moves one pixel apart, such as (4, 4) and then (5, 4): the expected text must hold after
    // the pointer has moved within the target as well as after it has entered.
    MovePointerTo(window, target, at);
    MovePointerTo(window, target, at + QPoint(1, 0));
    QCOMPARE(c.Label7->text(), status);
}

// While a run is in progress the run button is captioned "&Keskeytä"; pointing at it
// still explains it as the run button.
void TestStatusHelp::runButtonDuringRun()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    // No run is started; the caption and the waiting text are only set by hand to what a run
    // shows. The move must replace the waiting text although the caption no longer matches the
    // help text.
    c.Command1->setText(u"&Keskeytä"_s);
    c.Label7->setText(u"Odota hetki..."_s);

    MovePointerTo(window, c.Command1, c.Command1->rect().center());
    QCOMPARE(c.Label7->text(), u"Laskee prosentit"_s);
}

void TestStatusHelp::resultBoxChanges_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("typed");   // typed by the user, or set by the program
    QTest::addColumn<QString>("text"); // the new text
    QTest::addColumn<QString>("status");

    // clang-format off
    QTest::newRow("txttop10 set")           << u"txttop10"_s << false << u"1. A + B = 99"_s << u"Hurmila!"_s;
    QTest::newRow("txttop10 typed")         << u"txttop10"_s << true << u"abc"_s << u"Hurmila!"_s;
    // A hidden box can't be typed into by a user, so the hidden boxes have only "set" rows.
    // resultBoxChanges() therefore doesn't require the box to be visible.
    QTest::newRow("txtbot10 set, hidden")   << u"txtbot10"_s << false << u"1. A + B = 00"_s << u"Hurmila!"_s;
    // clang-format on
    QTest::newRow("txtpäättymättömät set, hidden") << u"txtpäättymättömät"_s << false << u"A + B"_s << u"Hurmila!"_s;
    // Setting the text a box already holds counts as a change: an empty box emptied
    // again resets the status line too.
    QTest::newRow("txttop10 emptied again") << u"txttop10"_s << false << QString() << u"Hurmila!"_s;
    // clang-format off
    QTest::newRow("txttulokset set")        << u"txttulokset"_s << false << u"1. A + B = 99"_s << Unchanged;
    QTest::newRow("txttulokset typed")      << u"txttulokset"_s << true << u"abc"_s << Unchanged;
    QTest::newRow("laatikko1 typed")        << u"laatikko1"_s << true << u"Matti"_s << Unchanged;
    // clang-format on
}

void TestStatusHelp::resultBoxChanges()
{
    QFETCH(QString, box);
    QFETCH(bool, typed);
    QFETCH(QString, text);
    QFETCH(QString, status);

    MainWindow window;
    QVERIFY(ShowAndWait(window));
    // qobject_cast gives null both for a missing control and for one of another type, so the check
    // below catches a wrong name in a row.
    auto *edit = qobject_cast<QPlainTextEdit *>(Control(window, box));
    QVERIFY(edit);
    // The pointer isn't moved in this test, so a different text at the end comes from the box's
    // change.
    window.controls().Label7->setText(Unchanged);

    // keyClicks sends the characters one by one, so "abc" changes the text three times, while
    // setPlainText replaces it in one call.
    if (typed)
        QTest::keyClicks(edit, text);
    else
        edit->setPlainText(text);

    // Shows that the text really arrived. Without this, a box that ignored the keys would pass the
    // rows that expect the status line to stay unchanged. Typed rows also rely on the box being
    // empty at the start.
    QCOMPARE(edit->toPlainText(), text);
    QCOMPARE(window.controls().Label7->text(), status);
}

// Creates the QApplication the widgets need and runs the tests. The .moc include after it is
// needed because a class with Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestStatusHelp)
#include "tst_statushelp.moc"
