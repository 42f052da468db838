// The archive's rules: the run's and the greeting's searches for a couple already
// archived, side by side, and the run's index held to the plain search; the merge of what a window removed and added with the
// archive another window saved meanwhile, and a window's removal and its undo applied
// to an archive that has grown since the window showed it.
#include "core/archive.h"
#include "core/archivesearch.h"
#include "core/casing.h"

#include <QRandomGenerator>

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An archive of the given lines, each ended by CR LF.
QString A(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + u"\r\n"_s;
    return text;
}

// The run's rule at its plainest: the whole archive upper-cased, searched for the
// couple's line in either order.
bool PlainHolds(const QString &archive, const QString &nameA, const QString &nameB)
{
    const QString upper = UpperCase(archive);
    return upper.contains(UpperCase(nameA + u" + "_s + nameB + u"\r\n"_s))
        || upper.contains(UpperCase(nameB + u" + "_s + nameA + u"\r\n"_s));
}

} // namespace

class TestArchive : public QObject
{
    Q_OBJECT

private slots:
    void searchRules_data();
    void searchRules();
    void addedLines();
    void indexedSearch_data();
    void indexedSearch();
    void indexedSearchAgainstPlain();
    void indexKeptInStep();
    void merged_data();
    void merged();
    void removeAndRestoreRows_data();
    void removeAndRestoreRows();
};

void TestArchive::searchRules_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("nameA");
    QTest::addColumn<QString>("nameB");
    QTest::addColumn<bool>("runHolds");
    QTest::addColumn<bool>("greetingHolds");

    QTest::newRow("the line in lower case") << A({u"anna + ville"_s}) << u"Anna"_s << u"Ville"_s << true << true;
    QTest::newRow("the other order") << A({u"ville + anna"_s}) << u"anna"_s << u"ville"_s << true << true;
    QTest::newRow("archived with capitals") << A({u"Anna + Ville"_s}) << u"Anna"_s << u"Ville"_s << true << false;
    QTest::newRow("archived in upper case") << A({u"ÄLLI + ÖRKKI"_s}) << u"älli"_s << u"örkki"_s << true << false;
    QTest::newRow("sharp s kept") << A({u"STRAßE + ANNA"_s}) << u"straße"_s << u"anna"_s << true << false;
    QTest::newRow("the end of a longer line") << A({u"hanna + ville"_s}) << u"anna"_s << u"ville"_s << true << true;
    QTest::newRow("the start of a longer line") << A({u"anna + villem"_s}) << u"anna"_s << u"ville"_s << false << false;
    QTest::newRow("last line without its break") << u"anna + ville"_s << u"anna"_s << u"ville"_s << false << false;
    QTest::newRow("a line ended by LF alone") << u"anna + ville\n"_s << u"anna"_s << u"ville"_s << false << false;
    QTest::newRow("another couple") << A({u"anna + pekka"_s}) << u"anna"_s << u"ville"_s << false << false;
    QTest::newRow("empty archive") << QString() << u"anna"_s << u"ville"_s << false << false;
}

void TestArchive::searchRules()
{
    QFETCH(QString, archive);
    QFETCH(QString, nameA);
    QFETCH(QString, nameB);
    QFETCH(bool, runHolds);
    QFETCH(bool, greetingHolds);

    QCOMPARE(HoldsCoupleAnyCase(archive, nameA, nameB), runHolds);
    QCOMPARE(HoldsLowerCaseCouple(archive, nameA, nameB), greetingHolds);

    // Each note appends exactly when its search finds nothing.
    QString run = archive;
    AnyCaseArchiveSearch search;
    QCOMPARE(search.add(run, nameA, nameB), !runHolds);
    QCOMPARE(run, runHolds ? archive : archive + nameA + u" + "_s + nameB + u"\r\n"_s);
    QString greeting = archive;
    QCOMPARE(AddLowerCaseCouple(greeting, nameA, nameB), !greetingHolds);
    QCOMPARE(greeting, greetingHolds ? archive : archive + (nameA + u" + "_s + nameB).toLower() + u"\r\n"_s);
}

void TestArchive::addedLines()
{
    // The run's search keeps in step with the lines it appends, in any letter case.
    QString archive = A({u"Pekka + Liisa"_s});
    AnyCaseArchiveSearch search;
    QVERIFY(search.add(archive, u"Anna"_s, u"Ville"_s));
    QVERIFY(search.holds(archive, u"VILLE"_s, u"anna"_s));
    QVERIFY(!search.add(archive, u"ville"_s, u"ANNA"_s));
    QCOMPARE(archive, A({u"Pekka + Liisa"_s, u"Anna + Ville"_s}));

    QCOMPARE(ArchiveLines(archive + u"Käsin + Lisätty\rViimeinen"_s),
             (QStringList{u"Pekka + Liisa"_s, u"Anna + Ville"_s, u"Käsin + Lisätty"_s, u"Viimeinen"_s}));

    // An import adds whole lines the archive lacks, each once, in their order: exact
    // lines, not the run's substring search (Hanna + Ville is not Anna + Ville).
    QCOMPARE(CouplesMissingFrom(
                 archive,
                 {u"Hanna + Ville"_s, u"anna + ville"_s, u"Anna + Ville"_s, u"Hanna + Ville"_s, u"Pekka + Liisa"_s}),
             (QStringList{u"Hanna + Ville"_s, u"anna + ville"_s}));
}

void TestArchive::indexedSearch_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("nameA");
    QTest::addColumn<QString>("nameB");

    // The places where an index of the lines' ends could part from the plain search.
    QTest::newRow("the end of a longer line") << A({u"Hanna + Ville"_s}) << u"anna"_s << u"VILLE"_s;
    QTest::newRow("the name before, longer") << A({u"Anna + Ville"_s}) << u"Hanna"_s << u"Ville"_s;
    QTest::newRow("the name after, longer") << A({u"Anna + Villem"_s}) << u"Anna"_s << u"Ville"_s;
    QTest::newRow("after a lone LF") << u"x\nanna + ville\r\n"_s << u"Anna"_s << u"Ville"_s;
    QTest::newRow("after a lone CR") << u"x\ranna + ville\r\n"_s << u"Anna"_s << u"Ville"_s;
    QTest::newRow("a lone LF inside the line") << u"an\nna + ville\r\n"_s << u"na"_s << u"ville"_s;
    QTest::newRow("LF CR, not CR LF") << u"anna + ville\n\r"_s << u"Anna"_s << u"Ville"_s;
    QTest::newRow("the last line without its break") << u"anna + ville"_s << u"Anna"_s << u"Ville"_s;
    QTest::newRow("CR alone at the end") << u"anna + ville\r"_s << u"Anna"_s << u"Ville"_s;
    QTest::newRow("a name holding the join") << A({u"x + a + b + c"_s}) << u"a + b"_s << u"c"_s;
    QTest::newRow("the join at the name's start") << A({u"x + + y"_s}) << u"x"_s << u"+ y"_s;
    QTest::newRow("the join at the name's end") << A({u"x + + y"_s}) << u"x +"_s << u"y"_s;
    QTest::newRow("a line with no join") << A({u"annaville"_s}) << u"anna"_s << u"ville"_s;
    QTest::newRow("an empty name") << A({u" + ville"_s}) << QString() << u"ville"_s;
    QTest::newRow("an empty name after") << A({u"anna + "_s}) << u"anna"_s << QString();
    QTest::newRow("a name holding CR LF") << A({u"an"_s, u"na + ville"_s}) << u"an\r\nna"_s << u"ville"_s;
    QTest::newRow("one-letter names") << A({u"b + a"_s}) << u"A"_s << u"B"_s;
    QTest::newRow("letters beyond ASCII") << A({u"ÄLLI + ÖRKKI"_s, u"STRAßE + ÅSA"_s}) << u"åsa"_s << u"straße"_s;
    QTest::newRow("many lines of one end")
        << A({u"Hanna + Ville"_s, u"Johanna + Ville"_s, u"Anni + Ville"_s, u"Na + Ville"_s}) << u"Ina"_s << u"Ville"_s;
}

void TestArchive::indexedSearch()
{
    QFETCH(QString, archive);
    QFETCH(QString, nameA);
    QFETCH(QString, nameB);
    AnyCaseArchiveSearch search;
    const bool plain = PlainHolds(archive, nameA, nameB);
    QCOMPARE(HoldsCoupleAnyCase(archive, nameA, nameB), plain);
    QCOMPARE(search.holds(archive, nameA, nameB), plain);
}

void TestArchive::indexedSearchAgainstPlain()
{
    // Archives and names of a few characters that make lines, joins, breaks and
    // letter cases meet in every way, as the run builds them up couple by couple.
    QRandomGenerator random(31);
    const QString alphabet = u"aAnN +++\r\n\r\näÄß"_s;
    const auto text = [&](int longest, qsizetype letters) {
        QString t;
        for (int k = random.bounded(longest + 1); k > 0; --k)
            t += alphabet[random.bounded(int(letters))];
        return t;
    };
    // Names hold no line break but in every tenth round.
    const qsizetype nameLetters = alphabet.indexOf(u'\r');
    int found = 0;
    for (int round = 0; round < 300; ++round) {
        QString archive = text(40, alphabet.size());
        AnyCaseArchiveSearch search;
        QList<std::pair<QString, QString>> met;
        for (int step = 0; step < 20; ++step) {
            const qsizetype letters = round % 10 == 9 ? alphabet.size() : nameLetters;
            QString a = text(5, letters), b = text(5, letters);
            // Half the time a couple met before, perhaps shorter in front, perhaps
            // the other way round.
            if (step % 2 == 1 && !met.isEmpty()) {
                const auto &[metA, metB] = met[random.bounded(int(met.size()))];
                a = metA.sliced(random.bounded(int(metA.size()) + 1));
                b = metB;
                if (random.bounded(2) == 1)
                    std::swap(a, b);
            }
            met.append({a, b});
            const bool plain = PlainHolds(archive, a, b);
            if (!QTest::qCompare(search.holds(archive, a, b), plain, "indexed", "plain", __FILE__, __LINE__)) {
                qWarning() << "archive" << archive << "names" << a << b;
                return;
            }
            // As the run goes on: the couple added, or now and then the archive
            // replaced from outside.
            found += plain ? 1 : 0;
            if (step % 7 == 6)
                archive = text(40, alphabet.size()) + archive.left(random.bounded(int(archive.size()) + 1));
            else
                QCOMPARE(search.add(archive, a, b), !plain);
        }
    }
    // Both answers came up often.
    QVERIFY2(found > 600 && found < 5400, qPrintable(QString::number(found)));
}

void TestArchive::indexKeptInStep()
{
    // More couples than wait unindexed, each found at once in either order; a text that
    // only ends like one is not found; the same archive from elsewhere is searched anew.
    QString archive = A({u"Liisa + Pekka"_s});
    AnyCaseArchiveSearch search;
    for (int n = 0; n < 3000; ++n)
        QVERIFY(search.add(archive, u"Anna %1"_s.arg(n), u"Ville"_s));
    for (int n = 0; n < 3000; n += 7) {
        QVERIFY(search.holds(archive, u"VILLE"_s, u"anna %1"_s.arg(n)));
        QVERIFY(search.holds(archive, u"nna %1"_s.arg(n), u"Ville"_s));
        QVERIFY(!search.holds(archive, u"Anna %1"_s.arg(n), u"Vill"_s));
    }
    QVERIFY(!search.holds(archive, u"Anna 3000"_s, u"Ville"_s));
    QString other = A({u"Anna 3000 + Ville"_s});
    QVERIFY(search.holds(other, u"Anna 3000"_s, u"Ville"_s));
    QVERIFY(!search.holds(other, u"Anna 1"_s, u"Ville"_s));
}

void TestArchive::merged_data()
{
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("merged");

    const QString ab = u"a + b"_s, cd = u"c + d"_s, ef = u"e + f"_s, xy = u"x + y"_s;

    // Neither window changed anything.
    QTest::newRow("neither") << A({ab, cd}) << A({ab, cd}) << A({ab, cd}) << A({ab, cd});
    QTest::newRow("nothing here, the disk changed") << A({xy}) << A({ab}) << A({ab}) << A({xy});

    // Added here.
    QTest::newRow("added here, disk as loaded") << A({ab}) << A({ab}) << A({ab, cd}) << A({ab, cd});
    QTest::newRow("added a line the archive holds") << A({ab, cd}) << A({ab, cd}) << A({ab, cd, ab}) << A({ab, cd});
    QTest::newRow("added twice") << A({ab}) << A({ab}) << A({ab, cd, cd}) << A({ab, cd});
    QTest::newRow("added the end of a line")
        << A({u"xa + b"_s}) << A({u"xa + b"_s}) << A({u"xa + b"_s, ab}) << A({u"xa + b"_s, ab});
    QTest::newRow("added the start of a line")
        << A({u"a + bx"_s}) << A({u"a + bx"_s}) << A({u"a + bx"_s, ab}) << A({u"a + bx"_s, ab});
    QTest::newRow("held between hand-made breaks")
        << u"x\na + b\ry\r\n"_s << u"x\na + b\ry\r\n"_s << u"x\na + b\ry\r\n"_s + A({ab}) << u"x\na + b\ry\r\n"_s;
    QTest::newRow("many added, some held")
        << A({ab, cd}) << A({ab, cd})
        << A({ab,     cd,      u"1"_s,  u"2"_s,  u"3"_s,  u"4"_s,  u"5"_s,  u"6"_s,  u"7"_s, u"8"_s,
              u"9"_s, u"10"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"15"_s, u"16"_s, cd,     ef})
        << A({ab, cd, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"11"_s, u"12"_s,
              u"13"_s, u"14"_s, u"15"_s, u"16"_s, ef});
    QTest::newRow("added here and there") << A({ab, xy}) << A({ab}) << A({ab, cd}) << A({ab, xy, cd});
    QTest::newRow("both added the same line") << A({ab, cd}) << A({ab}) << A({ab, cd, ef}) << A({ab, cd, ef});
    QTest::newRow("lines compared exactly") << A({u"C + D"_s}) << QString() << A({cd}) << A({u"C + D"_s, cd});
    QTest::newRow("file gone since start") << QString() << A({ab}) << A({ab, cd}) << A({cd});

    // Removed here.
    QTest::newRow("removed here, disk as loaded") << A({ab, cd, ef}) << A({ab, cd, ef}) << A({ab, ef}) << A({ab, ef});
    QTest::newRow("removed here, added there") << A({ab, cd, xy}) << A({ab, cd}) << A({ab}) << A({ab, xy});
    QTest::newRow("removed here and there") << A({ab}) << A({ab, cd}) << A({ab}) << A({ab});
    QTest::newRow("removed there, kept here") << A({ab}) << A({ab, cd}) << A({ab, cd}) << A({ab});
    QTest::newRow("removed here, the other removed another")
        << A({ab, ef}) << A({ab, cd, ef}) << A({cd, ef}) << A({ef});
    QTest::newRow("all removed here, added there") << A({ab, cd, xy}) << A({ab, cd}) << QString() << A({xy});
    QTest::newRow("removed and added here, added there")
        << A({ab, cd, xy}) << A({ab, cd}) << A({cd, ef}) << A({cd, xy, ef});

    // Removed here, then found again by a later run: archived again, as new.
    QTest::newRow("removed, found again, disk as loaded")
        << A({ab, cd, ef}) << A({ab, cd, ef}) << A({ab, ef, cd}) << A({ab, ef, cd});
    QTest::newRow("removed, found again, removed there too")
        << A({ab, ef}) << A({ab, cd, ef}) << A({ab, ef, cd}) << A({ab, ef, cd});

    // Duplicate lines (a file edited by hand): one removal takes one of them.
    QTest::newRow("one of two duplicates removed") << A({ab, cd, ab}) << A({ab, cd, ab}) << A({cd, ab}) << A({cd, ab});
    QTest::newRow("one of two duplicates removed, added there")
        << A({ab, cd, ab, xy}) << A({ab, cd, ab}) << A({ab, cd}) << A({ab, cd, xy});
    QTest::newRow("duplicate added here is added once") << A({ab}) << A({ab}) << A({ab, cd, cd}) << A({ab, cd});

    // The breaks of the lines that stay are kept as they are; the disk's last line
    // without its break gets one before a line is added.
    QTest::newRow("hand-made breaks kept")
        << u"a + b\nc + d\re + f\r\n"_s << u"a + b\nc + d\re + f\r\n"_s << u"a + b\nc + d\r\n"_s << u"a + b\nc + d\r"_s;
    QTest::newRow("removed from a file with other breaks")
        << u"a + b\nc + d\nx + y\n"_s << A({ab, cd}) << A({ab}) << u"a + b\nx + y\n"_s;
    QTest::newRow("last line without a break") << u"x + y"_s << QString() << A({cd}) << A({xy, cd});
    QTest::newRow("an empty line after a lone CR keeps its place")
        << u"a + b\rc + d\n\n"_s << A({cd}) << QString() << u"a + b\r\r\n"_s;
}

void TestArchive::merged()
{
    QFETCH(QString, onDisk);
    QFETCH(QString, loaded);
    QFETCH(QString, current);
    QFETCH(QString, merged);
    QCOMPARE(MergedArchive(onDisk, loaded, current), merged);
}

void TestArchive::removeAndRestoreRows_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QList<qsizetype>>("rows");
    QTest::addColumn<QString>("without");
    QTest::addColumn<QString>("restored");

    const QString ab = u"a + b"_s, cd = u"c + d"_s, ef = u"e + f"_s, xy = u"x + y"_s;
    const QStringList shown{ab, cd, ef};
    const auto row = [](const char *name, const QString &archive, const QStringList &lines,
                        const QList<qsizetype> &rows, const QString &without, const QString &restored = {}) {
        QTest::newRow(name) << archive << lines << rows << without << (restored.isNull() ? archive : restored);
    };
    row("middle row", A(shown), shown, {1}, A({ab, ef}));
    row("first and last rows", A(shown), shown, {0, 2}, A({cd}));
    row("all rows", A(shown), shown, {0, 1, 2}, QString());
    row("a run added a line since", A({ab, cd, ef, xy}), shown, {2}, A({ab, cd, xy}));
    row("another tab's line in between", A({ab, xy, cd, ef}), shown, {1}, A({ab, xy, ef}));
    row("the second of two duplicates", A({ab, cd, ab}), {ab, cd, ab}, {2}, A({ab, cd}));
    row("the first of two duplicates", A({ab, cd, ab}), {ab, cd, ab}, {0}, A({cd, ab}));
    // Removed elsewhere meanwhile: nothing to drop, and the undo brings it back.
    row("a line the archive no longer holds", A({ab, ef}), shown, {1}, A({ab, ef}), A(shown));
    row("hand-made breaks", u"a + b\nc + d\re + f"_s, shown, {1}, u"a + b\ne + f"_s, u"a + b\nc + d\r\ne + f"_s);
    row("last line without its break", u"a + b\r\nc + d"_s, {ab, cd}, {0}, u"c + d"_s);
    row("an empty line after a lone CR", u"a + b\rc + d\n\n"_s, {ab, cd, QString()}, {1}, u"a + b\r\r\n"_s,
        u"a + b\rc + d\r\n\r\n"_s);
    row("row out of range", A(shown), shown, {7}, A(shown));
    // A page's save put a couple brought back by an undo at the end: the rows after it
    // are still found.
    row("a line moved to the end", A({ab, ef, cd}), shown, {2}, A({ab, cd}), A(shown));
}

// A window's removal drops just the rows it names; putting them back gives the
// archive as it was, lines added in between included.
void TestArchive::removeAndRestoreRows()
{
    QFETCH(QString, archive);
    QFETCH(QStringList, shown);
    QFETCH(QList<qsizetype>, rows);
    QFETCH(QString, without);
    QFETCH(QString, restored);
    QCOMPARE(ArchiveWithoutRows(archive, shown, rows), without);
    QCOMPARE(ArchiveWithRows(without, shown, rows), restored);
}

QTEST_APPLESS_MAIN(TestArchive)
#include "tst_archive.moc"
