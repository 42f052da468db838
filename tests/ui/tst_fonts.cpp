// Stand-ins for the design's faces: only where a face is missing, so that Windows
// draws with its own faces and Linux (or Wine) with the free ones.
#include "core/platformfacts.h"
#include "ui/design/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFonts : public QObject
{
    Q_OBJECT

private slots:
    void standInsOnlyForMissingFaces_data();
    void standInsOnlyForMissingFaces();
    void installedFaceIsDrawnWithItself();
    void wineDialogFace_data();
    void wineDialogFace();
    void qtTextsUnderWine();
};

void TestFonts::standInsOnlyForMissingFaces_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("standIns");

    QTest::newRow("no design face (Linux)")
        << QStringList()
        << QStringList{u"MS Sans Serif>Liberation Sans"_s, u"Arial>Liberation Sans"_s, u"Courier New>Liberation Mono"_s,
                       u"Times New Roman>Liberation Serif"_s};
    QTest::newRow("all design faces (Windows)")
        << QStringList{u"Arial"_s, u"Courier New"_s, u"MS Sans Serif"_s, u"Times New Roman"_s} << QStringList();
    QTest::newRow("only MS Sans Serif (Wine)")
        << QStringList{u"MS Sans Serif"_s}
        << QStringList{u"Arial>Liberation Sans"_s, u"Courier New>Liberation Mono"_s,
                       u"Times New Roman>Liberation Serif"_s};
}

void TestFonts::standInsOnlyForMissingFaces()
{
    QFETCH(QStringList, installed);
    QFETCH(QStringList, standIns);

    QStringList got;
    for (const FontStandIn &s : MissingFontStandIns([&](const QString &f) { return installed.contains(f); }))
        got.append(s.family + u'>' + s.standIn);
    QCOMPARE(got, standIns);
}

void TestFonts::installedFaceIsDrawnWithItself()
{
    // Registering twice (the application and a test both do) adds nothing twice, and
    // a face the system has is never replaced by its stand-in.
    RegisterFontSubstitutes();
    RegisterFontSubstitutes();
    for (const QString &family : {u"MS Sans Serif"_s, u"Arial"_s, u"Courier New"_s, u"Times New Roman"_s}) {
        QStringList substitutes = QFont::substitutes(family);
        QCOMPARE(substitutes.removeDuplicates(), 0);
        if (QFontDatabase::hasFamily(family)) {
            QVERIFY2(substitutes.isEmpty(), qPrintable(family));
            QCOMPARE(QFontInfo(QFont(family)).family(), family);
        } else {
            QCOMPARE(substitutes.size(), 1);
        }
    }
}

void TestFonts::wineDialogFace_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("standIn");
    QTest::newRow("Qt's default on Windows") << u"MS Shell Dlg 2"_s << u"Liberation Sans"_s;
    QTest::newRow("its older name") << u"MS Shell Dlg"_s << u"Liberation Sans"_s;
    QTest::newRow("a face of the design") << u"MS Sans Serif"_s << QString();
    QTest::newRow("a face of the system") << u"Segoe UI"_s << QString();
    QTest::newRow("in any case") << u"ms shell dlg 2"_s << u"Liberation Sans"_s;
    QTest::newRow("a longer name") << u"MS Shell Dlg 22"_s << QString();
}

void TestFonts::wineDialogFace()
{
    QFETCH(QString, family);
    QFETCH(QString, standIn);
    QCOMPARE(WineDialogFaceStandIn(family), standIn);
}

// On Wine's own platform (not the offscreen one of the other tests), Qt's default
// face resolves to the stand-in, a sans-serif face, not to Wine's serif.
void TestFonts::qtTextsUnderWine()
{
    if (!RunningUnderWine() || QGuiApplication::platformName() != u"windows"_s)
        QSKIP("only on Wine's own platform");
    RegisterFontSubstitutes();
    QCOMPARE(QFontInfo(QApplication::font()).family(), u"Liberation Sans"_s);
    QCOMPARE(QFontInfo(QApplication::font("QMenu")).family(), u"Liberation Sans"_s);
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
