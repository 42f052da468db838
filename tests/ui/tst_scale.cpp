// The two windows drawn at 1.5 and 2 device pixels per pixel (QT_SCALE_FACTOR) are
// the 1x windows scaled as a whole: boxes and buttons where scale x their 1x place
// lies, captions in scaled fonts and uncut, and the doves picture sharp.
//
// The scale factor is read when the application starts, so each factor is drawn by a
// run of this program of its own (HURMILA_SCALE_RUN set), which measures what it drew
// in device pixels and reports it; the test compares the reports.
#include "ui/application/application.h"
#include "ui/couples/coupleswindow.h"
#include "ui/mainwindow/mainwindow.h"

#include "ui/resources/doves.xpm"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb Magenta = qRgb(255, 0, 255);

enum class Measure {
    Fill,      // the area of the colour at the control's centre (a box's background)
    Box,       // the area round the control's centre up to the magenta background
    BoxAcross, // the same, left to right only (a neighbour touches it above or below)
    Caption,   // the ink of the caption drawn inside the control, in its text colour
};

struct Measured
{
    const char *window;
    const char *control;
    Measure how;
};

const Measured Measurements[] = {
    // clang-format off
    {"Form1", "laatikko1",   Measure::Fill},
    {"Form1", "laatikko2",   Measure::Fill},
    {"Form1", "txttop10",    Measure::Fill},
    {"Form1", "txttulokset", Measure::Fill},
    {"Form1", "txtavain",    Measure::BoxAcross},
    {"Form1", "Picture1",    Measure::Fill},
    {"Form1", "Command1",    Measure::BoxAcross},
    {"Form1", "Command2",    Measure::BoxAcross},
    {"Form1", "Label3",      Measure::Caption},
    {"Form1", "Label4",      Measure::Caption},
    {"Form1", "Label2",      Measure::Caption},
    {"Form1", "Label6",      Measure::Caption},
    {"Form2", "Picture1",    Measure::Fill},
    {"Form2", "Command1",    Measure::Box},
    {"Form2", "Label7",      Measure::Caption},
    {"Form2", "Label8",      Measure::Caption},
    // clang-format on
};

// ---- The measuring run -------------------------------------------------------------

// The area reached from `centre` along its row (and column) through pixels that
// `inside` accepts.
template <typename Inside>
QRect Scan(QPoint centre, bool vertically, Inside inside)
{
    int left = centre.x(), right = centre.x(), top = centre.y(), bottom = centre.y();
    while (inside(left - 1, centre.y()))
        --left;
    while (inside(right + 1, centre.y()))
        ++right;
    if (vertically) {
        while (inside(centre.x(), top - 1))
            --top;
        while (inside(centre.x(), bottom + 1))
            ++bottom;
    } else {
        top = bottom = 0;
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Whether `pixel` is the text colour laid over the background, at a quarter or more
// of its strength: glyphs and their smoothed edges, not the lines of other controls.
bool IsInk(QRgb pixel, QRgb text, QRgb background)
{
    const int t[] = {qRed(text), qGreen(text), qBlue(text)};
    const int b[] = {qRed(background), qGreen(background), qBlue(background)};
    const int p[] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    int widest = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(t[i] - b[i]) > std::abs(t[widest] - b[widest]))
            widest = i;
    const double strength = double(p[widest] - b[widest]) / double(t[widest] - b[widest]);
    if (strength < 0.25 || strength > 1.05)
        return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(p[i] - (b[i] + strength * (t[i] - b[i]))) > 16)
            return false;
    return true;
}

// The bounding box of the caption's ink inside `area`.
QRect Ink(const QImage &image, QRect area, QRgb text)
{
    area &= image.rect();
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsInk(image.pixel(x, y), text, Magenta))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

int Report()
{
    MainWindow form1;
    form1.show();
    if (!QTest::qWaitForWindowExposed(&form1))
        return 2;
    CouplesWindow *form2 = OpenCouplesWindow(u"Matti + Maija\r\n"_s);
    if (!QTest::qWaitForWindowExposed(form2))
        return 2;

    const QHash<QString, QWidget *> windows{{u"Form1"_s, &form1}, {u"Form2"_s, form2}};
    QHash<QString, QImage> drawn;
    for (auto it = windows.cbegin(); it != windows.cend(); ++it)
        drawn.insert(it.key(), it.value()->grab().toImage().convertToFormat(QImage::Format_RGB32));

    QTextStream out(stdout);
    for (const Measured &m : Measurements) {
        QWidget *window = windows.value(QString::fromLatin1(m.window));
        const QImage &image = drawn[QString::fromLatin1(m.window)];
        const auto *control = window->findChild<QWidget *>(QString::fromUtf8(m.control));
        if (!control)
            return 3;
        const qreal ratio = image.devicePixelRatio();
        const QRectF logical(control->mapTo(window, QPoint(0, 0)), control->size());
        const QRect device(QPoint(qRound(logical.left() * ratio), qRound(logical.top() * ratio)),
                           QPoint(qRound(logical.right() * ratio) - 1, qRound(logical.bottom() * ratio) - 1));
        QRect r;
        const QPoint centre = device.center();
        switch (m.how) {
        case Measure::Fill: {
            const QRgb fill = image.pixel(centre);
            r = Scan(centre, true,
                     [&](int x, int y) { return image.rect().contains(x, y) && image.pixel(x, y) == fill; });
            break;
        }
        case Measure::Box:
        case Measure::BoxAcross:
            r = Scan(centre, m.how == Measure::Box,
                     [&](int x, int y) { return image.rect().contains(x, y) && image.pixel(x, y) != Magenta; });
            break;
        case Measure::Caption:
            r = Ink(image, device, control->palette().color(QPalette::WindowText).rgb());
            break;
        }
        out << m.window << '/' << m.control << ' ' << r.x() << ' ' << r.y() << ' ' << r.width() << ' ' << r.height()
            << '\n';
    }

    auto *picture5 = form2->findChild<QWidget *>(u"Picture5"_s);
    if (!picture5 || !picture5->grab().toImage().save(u"Picture5.png"_s))
        return 4;
    return 0;
}

// ---- The test ----------------------------------------------------------------------

struct Run
{
    QHash<QString, QRect> rects;
    QImage picture5;
};

// Draws the windows at `factor` in a run of this program and reads what it measured.
Run Drawn(const QString &factor)
{
    const QString folder = u"scale-"_s + factor;
    QDir().mkpath(folder);
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HURMILA_SCALE_RUN"_s, u"1"_s);
    environment.insert(u"QT_SCALE_FACTOR"_s, factor);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(folder);
    run.start(QCoreApplication::applicationFilePath(), QStringList());
    Run result;
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        qWarning("the run at %s failed: %s", qPrintable(factor), run.readAllStandardError().constData());
        return result;
    }
    const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList f = line.split(u' ');
        if (f.size() == 5)
            result.rects.insert(f[0], QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()));
    }
    result.picture5 = QImage(folder + u"/Picture5.png"_s).convertToFormat(QImage::Format_RGB32);
    return result;
}

} // namespace

class TestScale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scaledAsAWhole_data();
    void scaledAsAWhole();
    void dovesSharp();

private:
    QHash<QString, Run> m_runs; // by factor
};

void TestScale::initTestCase()
{
    for (const QString &factor : {u"1"_s, u"1.5"_s, u"2"_s}) {
        m_runs.insert(factor, Drawn(factor));
        QCOMPARE(m_runs[factor].rects.size(), qsizetype(std::size(Measurements)));
    }
}

void TestScale::scaledAsAWhole_data()
{
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("control");
    for (const char *factor : {"1.5", "2"}) {
        for (const Measured &m : Measurements) {
            QTest::addRow("%s %s/%s", factor, m.window, m.control)
                << QString::fromLatin1(factor) << QString::fromLatin1(m.window) + u'/' + QString::fromUtf8(m.control);
        }
    }
}

// Each edge within a pixel of scale x its 1x place; a caption's ink, whose glyphs are
// hinted at each size, within two.
void TestScale::scaledAsAWhole()
{
    QFETCH(QString, factor);
    QFETCH(QString, control);
    const double scale = factor.toDouble();
    const QRect one = m_runs[u"1"_s].rects.value(control);
    const QRect scaled = m_runs[factor].rects.value(control);
    QVERIFY(one.isValid());
    const bool caption = std::any_of(std::begin(Measurements), std::end(Measurements), [&](const Measured &m) {
        return m.how == Measure::Caption && control.endsWith(u'/' + QString::fromUtf8(m.control));
    });
    const double tolerance = caption ? 2.0 : 1.0;

    // Edges as a scaled rectangle has them: the left and top at scale x, the right and
    // bottom at scale x the 1x edge one pixel further on.
    const double expected[] = {one.left() * scale, one.top() * scale, (one.right() + 1) * scale,
                               (one.bottom() + 1) * scale};
    const double actual[] = {double(scaled.left()), double(scaled.top()), double(scaled.right() + 1),
                             double(scaled.bottom() + 1)};
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(std::abs(actual[i] - expected[i]) <= tolerance + 0.5,
                 qPrintable(u"1x %1,%2 %3x%4; at %5: %6,%7 %8x%9"_s.arg(one.x())
                                .arg(one.y())
                                .arg(one.width())
                                .arg(one.height())
                                .arg(factor)
                                .arg(scaled.x())
                                .arg(scaled.y())
                                .arg(scaled.width())
                                .arg(scaled.height())));
    }
}

// The doves: exactly as drawn at 1x, the drawing at twice the size at 2x (not the 1x
// picture with its pixels doubled).
void TestScale::dovesSharp()
{
    const QImage asDrawn = QImage(doves_xpm).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(m_runs[u"1"_s].picture5, asDrawn);

    QImage twice = QImage(u":/hurmila/doves@2x.png"_s).convertToFormat(QImage::Format_RGB32);
    twice.setDevicePixelRatio(1.0); // as read back from the run's file
    QCOMPARE(twice.size(), asDrawn.size() * 2);
    QCOMPARE(m_runs[u"2"_s].picture5, twice);
    QVERIFY(twice != asDrawn.scaled(asDrawn.size() * 2));

    QCOMPARE(m_runs[u"1.5"_s].picture5.size(), QSize(95, 98));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("HURMILA_SCALE_RUN")) {
        const auto app = MakeApplication(argc, argv);
        return Report();
    }
    QApplication app(argc, argv);
    TestScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scale.moc"
