// The windows under a dark desktop scheme, as a user sees them: CTest runs this with
// a real platform theme (qt6ct's "darker" scheme, GNOME's dark style through Qt's
// GTK theme). Every text box reads at least 4.5 : 1 in a grab of it, and every label,
// button and caption either does too or looks exactly as under a light desktop.
#include "form1testing.h"

#include "ui/application/application.h"
#include "ui/couples/coupleswindow.h"
#include "ui/design/designpalette.h"

#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace Form1Testing;

namespace {

double Luminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a control's text as drawn: its background is the colour most of
// the area has, its text the pixel that stands out from it most (the middle of a
// stroke, where smoothing leaves the text's own colour).
struct Ink
{
    QRgb background = 0;
    QRgb text = 0;
    double contrast = 1;
};

// `area` is in the widget's own coordinates; it is grabbed from the whole window, so
// what shows through a transparent control is in the picture too.
Ink Measure(QWidget *widget, const QRect &area)
{
    QWidget *window = widget->window();
    const QRect inWindow(widget->mapTo(window, area.topLeft()), area.size());
    const QImage image = window->grab(inWindow).toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) & RGB_MASK];
    }
    Ink ink;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ink.background = it.key();
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double contrast = Contrast(it.key(), ink.background);
        if (contrast > ink.contrast) {
            ink.contrast = contrast;
            ink.text = it.key();
        }
    }
    return ink;
}

QString Describe(const Ink &ink)
{
    return u"text %1 on %2: %3 : 1"_s.arg(QColor(ink.text).name(), QColor(ink.background).name())
        .arg(ink.contrast, 0, 'f', 2);
}

// The main window with text in every box and label, shown.
std::unique_ptr<MainWindow> FilledWindow()
{
    auto window = std::make_unique<MainWindow>();
    const Form1Controls &c = window->controls();
    for (QPlainTextEdit *box : {c.laatikko1, c.laatikko2, c.txttop10, c.txtbot10, c.txtpaattymattomat, c.txttulokset})
        box->setPlainText(u"Matti Meikäläinen\nMaija Mehiläinen"_s);
    c.Label8->setText(u"Lasketaan 4 / 4 paria"_s);
    c.Label10->setText(u"53%"_s);
    c.Label7->setText(u"Hurmila!"_s);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("the main window was not shown");
    // No text cursor in a box: it is drawn in the text's colour and would count as text.
    c.Command2->setFocus();
    return window;
}

// The labels, captions and buttons of both windows, by a name for the report, each
// measured inside its own rectangle.
QMap<QString, Ink> MeasureLabels()
{
    QMap<QString, Ink> measured;
    const std::unique_ptr<MainWindow> window = FilledWindow();
    for (const QString &name :
         {u"Label1"_s, u"Label2"_s, u"Label3"_s, u"Label4"_s, u"Label5"_s, u"Label6"_s, u"Label7"_s, u"Label8"_s,
          u"Label10"_s, u"Option1"_s, u"Option2"_s, u"Check1"_s, u"Command1"_s, u"Command2"_s}) {
        QWidget *control = Control(*window, name);
        measured.insert(u"Form1."_s + name, Measure(control, control->rect()));
    }
    auto *frame = window->controls().Frame1;
    measured.insert(u"Form1.Frame1"_s, Measure(frame, QRect(0, 0, frame->width(), Twips(240))));

    CouplesWindow *couples = OpenCouplesWindow(u"Matti + Maija\r\n"_s);
    for (const QString &name : {u"Label1"_s, u"Label6"_s, u"Label7"_s, u"Label8"_s, u"Command1"_s}) {
        auto *control = couples->findChild<QWidget *>(name);
        measured.insert(u"Form2."_s + name, Measure(control, control->rect()));
    }
    auto *surface = couples->findChild<QWidget *>(u"Picture2"_s);
    measured.insert(u"Form2.Picture2"_s, Measure(surface, QRect(0, 0, surface->width(), Twips(300))));
    couples->close();
    QTest::qWait(0);
    return measured;
}

} // namespace

class TestDarkTheme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textBoxesReadable_data();
    void textBoxesReadable();
    void labelsReadableOrAsLight();
    void menusAndBoxesKeepDesktopColours();

private:
    QPalette m_desktop;
};

void TestDarkTheme::initTestCase()
{
    RegisterFontSubstitutes();
    m_desktop = QGuiApplication::palette();
    // The scheme the theme was to give: without it this test would prove nothing.
    QVERIFY2(m_desktop.color(QPalette::Window).lightness() < 100 && m_desktop.color(QPalette::Text).lightness() > 200,
             qPrintable(u"no dark scheme in force (platform theme %1, window %2, text %3)"_s.arg(
                 qEnvironmentVariable("QT_QPA_PLATFORMTHEME"), m_desktop.color(QPalette::Window).name(),
                 m_desktop.color(QPalette::Text).name())));
}

void TestDarkTheme::textBoxesReadable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("view"); // the view label that shows the box
    QTest::newRow("laatikko1") << u"laatikko1"_s << QString();
    QTest::newRow("laatikko2") << u"laatikko2"_s << QString();
    QTest::newRow("txtavain") << u"txtavain"_s << QString();
    QTest::newRow("txttop10") << u"txttop10"_s << u"Label1"_s;
    QTest::newRow("txtbot10") << u"txtbot10"_s << u"Label5"_s;
    QTest::newRow("txtpäättymättömät") << u"txtpäättymättömät"_s << u"Label6"_s;
    QTest::newRow("txttulokset") << u"txttulokset"_s << QString();
}

void TestDarkTheme::textBoxesReadable()
{
    QFETCH(QString, name);
    QFETCH(QString, view);
    const std::unique_ptr<MainWindow> window = FilledWindow();
    if (!view.isEmpty())
        QTest::mouseClick(Control(*window, view), Qt::LeftButton);
    QWidget *box = Control(*window, name);
    QVERIFY(box->isVisible());
    // Inside the box's frame, without its scroll bar: where its text is.
    QWidget *area = box;
    QRect inside = box->rect().adjusted(3, 3, -3, -3);
    if (auto *multiLine = qobject_cast<QPlainTextEdit *>(box)) {
        area = multiLine->viewport();
        inside = area->rect();
    }
    const Ink ink = Measure(area, inside);
    qInfo("%s: %s", qPrintable(name), qPrintable(Describe(ink)));
    QCOMPARE(QColor(ink.background), QColor(255, 255, 128)); // the design's light yellow
    QVERIFY2(ink.contrast >= 4.5, qPrintable(Describe(ink)));
}

// Under the dark scheme each label, caption and button reads at 4.5 : 1 or more, or is
// drawn exactly as under a light desktop (the grey view labels on magenta are the
// design's own).
void TestDarkTheme::labelsReadableOrAsLight()
{
    const QMap<QString, Ink> dark = MeasureLabels();
    QApplication::setPalette(DesignPalette()); // a light desktop, as a theme change gives it
    const QMap<QString, Ink> light = MeasureLabels();
    QApplication::setPalette(m_desktop);

    QStringList unreadable;
    for (auto it = dark.cbegin(); it != dark.cend(); ++it) {
        const Ink &ink = it.value();
        const Ink &asLight = light.value(it.key());
        qInfo("%s: %s; light desktop %s", qPrintable(it.key()), qPrintable(Describe(ink)),
              qPrintable(Describe(asLight)));
        if (ink.contrast < 4.5 && (ink.text != asLight.text || ink.background != asLight.background))
            unreadable << it.key() + u": "_s + Describe(ink) + u", light "_s + Describe(asLight);
    }
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(u"; "_s)));
}

// What the window does not colour stays the desktop's: the menu bar and the message
// and input boxes, which are windows of their own.
void TestDarkTheme::menusAndBoxesKeepDesktopColours()
{
    const std::unique_ptr<MainWindow> window = FilledWindow();
    QCOMPARE(window->menuBar()->palette().color(QPalette::Window), m_desktop.color(QPalette::Window));
    QCOMPARE(window->palette().color(QPalette::WindowText), m_desktop.color(QPalette::WindowText));
    QCOMPARE(window->controls().laatikko1->palette().color(QPalette::Text), QColor(Qt::black));
}

// QTEST_MAIN with the program's own application, so the theme and the style are set
// up as in the program.
int main(int argc, char **argv)
{
    const auto app = MakeApplication(argc, argv);
    TestDarkTheme test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_darktheme.moc"
