/*
 * Plays the start-up sequence against a temporary folder, with a surface that records its calls
 * and a random source that the test controls. Each test writes its list and settings files first,
 * builds a SettingsStore on the same folder, then hands both with a fresh CalcState to
 * RunStartupSequence and compares the log, the first box, the state and the messages. The sequence
 * draws twice per greeting, first the file and then the line, so two scripted numbers fix the name
 * that comes out. The last test uses a seeded generator instead and counts names over many
 * greetings.
 */
#include "core/calcstate.h"
#include "startup/startupsequence.h"
#include "storage/settingsstore.h"
#include "support/filebytes.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Records every call of the sequence, in order, and answers the input box.
class FakeSurface : public StartupSurface
{
public:
    // Compared whole or by its length, so a call that is missing, extra or out of order fails a
    // test.
    QStringList log;
    QString answer = u"Matti"_s;
    QString box2;
    // While this is true box2 can stay empty; the test that clears it fills box2 as well.
    bool option1 = true;
    QString laatikko1;
    QStringList messages;

    void centerOnScreen() override { log << u"centre"_s; }
    // The bool is printed as a number, so the entries read "checked 1" or "checked 0".
    void setGreetingMenuChecked(bool checked) override { log << u"checked %1"_s.arg(checked); }
    QString keywordText() const override { return u"LOVES"_s; }
    QString groupBText() const override { return box2; }
    bool pairsWithinGroupA() const override { return option1; }
    void setGroupAText(const QString &text) override
    {
        // The text is kept apart from the log, which gets only a fixed word, so the order of calls
        // can be compared without repeating the drawn name.
        laatikko1 = text;
        log << u"laatikko1"_s;
    }
    // Leaves laatikko1 as it is: the sequence clears the boxes before its message, and the tests
    // look at the text after that.
    void clearAllBoxes() override { log << u"clear"_s; }
    QString inputBox(const QString &prompt, const QString &title) override
    {
        log << u"input %1 | %2"_s.arg(prompt, title);
        return answer;
    }
    void message(const QString &text) override
    {
        messages << text;
        log << u"message"_s;
    }
};

// Gives the scripted numbers in turn.
class ScriptedRandom : public RandomSource
{
public:
    explicit ScriptedRandom(QList<double> script)
        : m_script(std::move(script))
    {
    }
    // Only counted. The script goes on from where it was, so seeding can't change which numbers a
    // test gets.
    void seedFromClock() override { ++seeds; }
    // Past the end of the script the answer is 0.0, and draws still goes up. With {0.2, 0.7} a
    // third call would give 0.0 and leave draws at 3, which a test comparing the count would
    // notice.
    double next() override { return m_script.value(draws++, 0.0); }
    int seeds = 0;
    int draws = 0;

private:
    QList<double> m_script;
};

// A fixed-seed generator for the statistical test.
class SeededRandom : public RandomSource
{
public:
    // Ignored, because seeding from the clock at each greeting would make the counts differ from
    // run to run.
    void seedFromClock() override {}
    double next() override { return m_generator.generateDouble(); }

private:
    QRandomGenerator m_generator{20240601};
};

using OptionalBytes = std::optional<QByteArray>;

} // namespace

// The macro specialises a Qt template, so it must stand at global scope, outside the unnamed
// namespace. It lets the test table hold the optional bytes.
Q_DECLARE_METATYPE(OptionalBytes)

class TestStartupSequence : public QObject
{
    Q_OBJECT

private slots:
    void greetingInOrder();
    // Qt Test calls the slot ending in _data first, then runs the slot of the same name once for
    // each row it added.
    void noGreeting_data();
    void noGreeting();
    void emptyAnswerEndsQuietly();
    void drawnLine_data();
    void drawnLine();
    void neitherListEndsQuietly();
    void listTooLargeIsPassedOver_data();
    void listTooLargeIsPassedOver();
    void greetingSeesLoadedArchive();
    void drawsAreEven();
};

// One whole greeting, with every result checked: seeding, draws, order of calls, box, parsed state
// and verdict.
void TestStartupSequence::greetingInOrder()
{
    QTemporaryDir dir;
    QVERIFY(WriteBytes(dir.filePath(u"hurmila1.lst"_s), "Maija\r\nLiisa\r\nSanna\r\n"));
    QVERIFY(WriteBytes(dir.filePath(u"hurmila2.lst"_s), "Pekka\r\n"));
    FakeSurface surface;
    // With the option cleared the state gets pairMode 2 and both groups are counted, yet the
    // verdict is about Sanna of group A and not about Olli or Esa of group B.
    surface.option1 = false;
    surface.box2 = u"Olli\r\nEsa"_s;
    ScriptedRandom random({0.2, 0.7}); // file 1, line int(1 + 0.7 * 3) = 3
    CalcState state;
    SettingsStore store(QDir(dir.path()), false);
    RunStartupSequence(state, surface, {random, QDir(dir.path()), QString()}, store);

    QCOMPARE(random.seeds, 1);
    QCOMPARE(random.draws, 2);
    // The first box is filled before the boxes are cleared, and the message comes last, when the
    // names have already been read into the state.
    QCOMPARE(surface.log,
             (QStringList{u"checked 1"_s, u"centre"_s, u"input Anna nimesi? | //muLoTech Hurmila! Alkuylläri!"_s,
                          u"laatikko1"_s, u"clear"_s, u"message"_s}));
    QCOMPARE(surface.laatikko1, u"Matti\r\nSanna"_s);
    // Groups and names count from 1: namesA[1] is the answer typed in and namesA[2] the drawn
    // line.
    QCOMPARE(state.groupCount[1], qint16(2));
    QCOMPARE(state.namesA[1], u"Matti"_s);
    QCOMPARE(state.namesA[2], u"Sanna"_s);
    QCOMPARE(state.pairMode, qint16(2));
    QCOMPARE(state.groupCount[2], qint16(2));
    QCOMPARE(
        surface.messages,
        QStringList{u"Jos sittenkin vilkaisisit sitä poikaa/tyttöä naapurissa. Kunhan se ei vain ole Sanna. (01%)"_s});
    QCOMPARE(state.greetingEnabled, qint16(1)); // no settings file: the first start greets
}

// The record's first number has two uses. Any value but 0 checks the menu entry, while only 1
// itself greets, so 2 and -1 tell the two conditions apart.
void TestStartupSequence::noGreeting_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("checkMark");
    QTest::newRow("switched off") << QByteArray("0,\"\"\r\n") << u"checked 0"_s;
    QTest::newRow("2 shows the mark but does not greet") << QByteArray("2,\"\"\r\n") << u"checked 1"_s;
    QTest::newRow("-1 likewise") << QByteArray("-1,\"\"\r\n") << u"checked 1"_s;
}

void TestStartupSequence::noGreeting()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, checkMark);
    QTemporaryDir dir;
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), settings));
    // A list with a name in it, so that the greeting can only stay away because of the setting.
    QVERIFY(WriteBytes(dir.filePath(u"hurmila1.lst"_s), "Maija\r\n"));
    FakeSurface surface;
    ScriptedRandom random({});
    CalcState state;
    SettingsStore store(QDir(dir.path()), false);
    RunStartupSequence(state, surface, {random, QDir(dir.path()), QString()}, store);
    // The generator is seeded even when no greeting follows.
    QCOMPARE(random.seeds, 1);
    QCOMPARE(surface.log, (QStringList{checkMark, u"centre"_s}));
}

void TestStartupSequence::emptyAnswerEndsQuietly()
{
    QTemporaryDir dir;
    QVERIFY(WriteBytes(dir.filePath(u"hurmila1.lst"_s), "Maija\r\n"));
    FakeSurface surface;
    surface.answer.clear(); // OK on an empty field, or Cancel
    // Numbers are ready for a draw, so a count of 0 shows that the sequence stopped before it
    // chose a list.
    ScriptedRandom random({0.1, 0.1});
    CalcState state;
    SettingsStore store(QDir(dir.path()), false);
    RunStartupSequence(state, surface, {random, QDir(dir.path()), QString()}, store);
    QCOMPARE(random.draws, 0);
    // The check mark, the centring and the input box; neither a box nor a message follows.
    QCOMPARE(surface.log.size(), 3);
    QVERIFY(surface.log.last().startsWith(u"input"_s));
    QCOMPARE(state.groupCount[1], qint16(0));
}

void TestStartupSequence::drawnLine_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<OptionalBytes>("list1");
    QTest::addColumn<OptionalBytes>("list2");
    QTest::addColumn<OptionalBytes>("installed1");
    QTest::addColumn<double>("r1");
    QTest::addColumn<double>("r2");
    QTest::addColumn<QString>("box1");
    QTest::addColumn<QString>("namesA2");

    // An empty optional means that the file is not written at all, whereas OptionalBytes("")
    // writes a file of no bytes. The two cases have rows of their own.
    const OptionalBytes none;
    const OptionalBytes two = QByteArray("Pekka\r\nOlli\r\n");
    // int(1 + 0.999 * 1) is 1, so even the highest draw stays within a list of one line.
    QTest::newRow("one-line list, highest draw")
        << u"Matti"_s << OptionalBytes("Maija\r\n") << two << none << 0.1 << 0.999 << u"Matti\r\nMaija"_s << u"Maija"_s;
    // The unfinished line counts as a line: int(1 + 0.9 * 2) is 2, which is Sanna.
    QTest::newRow("last line without its break") << u"Matti"_s << OptionalBytes("Liisa\r\nSanna") << two << none << 0.1
                                                 << 0.9 << u"Matti\r\nSanna"_s << u"Sanna"_s;
    QTest::newRow("first line at 0") << u"Matti"_s << OptionalBytes("Liisa\r\nSanna") << two << none << 0.0 << 0.0
                                     << u"Matti\r\nLiisa"_s << u"Liisa"_s;
    // The boundary belongs to file 2; only a first number below 0.5 takes file 1. The line is
    // int(1 + 0.5 * 2) = 2, Olli.
    QTest::newRow("r of 0.5 takes file 2")
        << u"Matti"_s << OptionalBytes("Liisa\r\n") << two << none << 0.5 << 0.5 << u"Matti\r\nOlli"_s << u"Olli"_s;
    // The byte E4 followed by a plain letter is not valid UTF-8, so the list has to be read as
    // Windows-1252. The next row has the same names as valid UTF-8.
    QTest::newRow("Windows-1252 names") << u"Matti"_s << OptionalBytes("P\xE4ivi\r\n\xC5sa\r\n") << two << none << 0.1
                                        << 0.2 << u"Matti\r\nPäivi"_s << u"Päivi"_s;
    QTest::newRow("UTF-8 names saved without a mark") << u"Matti"_s << OptionalBytes("P\xC3\xA4ivi\r\n\xC3\x85sa\r\n")
                                                      << two << none << 0.1 << 0.2 << u"Matti\r\nPäivi"_s << u"Päivi"_s;
    // The second number is applied to the list that is really read: int(1 + 0.6 * 2) is 2, Olli. A
    // number spent on the missing list would leave 0.0 for this one and give Pekka.
    QTest::newRow("missing list falls back to the other")
        << u"Matti"_s << none << two << none << 0.1 << 0.6 << u"Matti\r\nOlli"_s << u"Olli"_s;
    QTest::newRow("empty list falls back to the other")
        << u"Matti"_s << OptionalBytes("") << two << none << 0.1 << 0.1 << u"Matti\r\nPekka"_s << u"Pekka"_s;
    // The install folder's list of the same name comes before the other list; otherwise Pekka
    // would be drawn here.
    QTest::newRow("install folder when not in the working directory")
        << u"Matti"_s << none << two << OptionalBytes("Aino\r\n") << 0.1 << 0.1 << u"Matti\r\nAino"_s << u"Aino"_s;
    QTest::newRow("working directory before the install folder")
        << u"Matti"_s << OptionalBytes("Elsa\r\n") << two << OptionalBytes("Aino\r\n") << 0.1 << 0.1
        << u"Matti\r\nElsa"_s << u"Elsa"_s;
    // The parser drops the empty line; namesA(2) keeps its raw form, which the
    // verdict pairs and shows unchanged.
    // clang-format off
    QTest::newRow("answer of spaces") << u"   "_s << OptionalBytes("Sanna\r\n") << two << none
        << 0.1 << 0.1 << u"   \r\nSanna"_s << u"\nSanna\u00A4"_s;
    // int(1 + 0.5 * 3) is 2, the empty line in the middle. It counts as a line and can be drawn.
    // As in the row above, the raw name is a line feed, the drawn text and the sign U+00A4, here
    // with nothing between them.
    QTest::newRow("blank drawn line") << u"Matti"_s << OptionalBytes("Maija\r\n\r\nLiisa\r\n") << two << none
        << 0.1 << 0.5 << u"Matti\r\n"_s << u"\n\u00A4"_s;
    // clang-format on
}

void TestStartupSequence::drawnLine()
{
    QFETCH(QString, answer);
    QFETCH(OptionalBytes, list1);
    QFETCH(OptionalBytes, list2);
    QFETCH(OptionalBytes, installed1);
    QFETCH(double, r1);
    QFETCH(double, r2);
    QFETCH(QString, box1);
    QFETCH(QString, namesA2);

    QTemporaryDir dir;
    // A second folder, so that a list of the same name can lie in both places. It stays empty in
    // the rows without an installed list.
    QTemporaryDir installDir;
    if (list1)
        QVERIFY(WriteBytes(dir.filePath(u"hurmila1.lst"_s), *list1));
    if (list2)
        QVERIFY(WriteBytes(dir.filePath(u"hurmila2.lst"_s), *list2));
    if (installed1)
        QVERIFY(WriteBytes(installDir.filePath(u"hurmila1.lst"_s), *installed1));

    FakeSurface surface;
    surface.answer = answer;
    ScriptedRandom random({r1, r2});
    CalcState state;
    SettingsStore store(QDir(dir.path()), false);
    RunStartupSequence(state, surface, {random, QDir(dir.path()), installDir.path()}, store);

    QCOMPARE(surface.laatikko1, box1);
    QCOMPARE(state.namesA[2], namesA2);
    QCOMPARE(surface.messages.size(), 1);
    // The verdict shows the name in its raw form, line feed and end sign included, where the
    // parser left it so.
    QVERIFY2(surface.messages.first().contains(namesA2), qPrintable(surface.messages.first()));
    // Skips the check mark, the centring and the input box, which greetingInOrder compares.
    QCOMPARE(surface.log.mid(3), (QStringList{u"laatikko1"_s, u"clear"_s, u"message"_s}));
}

void TestStartupSequence::neitherListEndsQuietly()
{
    QTemporaryDir dir;
    QVERIFY(WriteBytes(dir.filePath(u"hurmila2.lst"_s), ""));
    FakeSurface surface;
    // 0.7 takes file 2, which is empty, and the fallback then finds no file 1. The rows of
    // drawnLine fall back the other way, from file 1 to file 2.
    ScriptedRandom random({0.7, 0.5});
    CalcState state;
    SettingsStore store(QDir(dir.path()), false);
    RunStartupSequence(state, surface, {random, QDir(dir.path()), QString()}, store);
    // The name is asked for before the lists are looked at, so the input box is in the log
    // although nothing can be drawn.
    QCOMPARE(surface.log.size(), 3);
    QVERIFY(surface.laatikko1.isEmpty());
    QVERIFY(surface.messages.isEmpty());
}

// A list file far larger than any list (2 GB, sparse, so it costs no disk) is not
// read: a message says so and the greeting goes on as for a missing list, with the
// install folder's list of that name or the other list.
void TestStartupSequence::listTooLargeIsPassedOver_data()
{
    QTest::addColumn<bool>("list2TooLarge");
    QTest::addColumn<bool>("installed1");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("box1");
    const QString tooLarge1 = u"Tiedosto 'hurmila1.lst' on liian suuri luettavaksi."_s;
    const QString tooLarge2 = u"Tiedosto 'hurmila2.lst' on liian suuri luettavaksi."_s;
    QTest::newRow("the other list drawn") << false << false << QStringList{tooLarge1} << u"Matti\r\nPekka"_s;
    // Pekka's list is there too, but the install folder's list of the refused name is tried first.
    QTest::newRow("the install folder's list drawn") << false << true << QStringList{tooLarge1} << u"Matti\r\nAino"_s;
    QTest::newRow("both too large: no greeting") << true << false << QStringList{tooLarge1, tooLarge2} << QString();
}

void TestStartupSequence::listTooLargeIsPassedOver()
{
#ifdef Q_OS_WASM
    QSKIP("a page's file system holds every byte of a file: no sparse files");
#endif
    QFETCH(bool, list2TooLarge);
    QFETCH(bool, installed1);
    QFETCH(QStringList, messages);
    QFETCH(QString, box1);
    QTemporaryDir dir;
    QTemporaryDir installDir;
    // The file starts with a real name, so reading it after all would show as Maija in the box.
    // The size is computed as qint64 because 2 GiB is 2147483648, one more than a 32-bit int
    // holds.
    const auto makeHuge = [&dir](const QString &name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write("Maija\r\n") == 7 && file.resize(qint64(2) << 30);
    };
    QVERIFY(makeHuge(u"hurmila1.lst"_s));
    QVERIFY(list2TooLarge ? makeHuge(u"hurmila2.lst"_s) : WriteBytes(dir.filePath(u"hurmila2.lst"_s), "Pekka\r\n"));
    if (installed1)
        QVERIFY(WriteBytes(installDir.filePath(u"hurmila1.lst"_s), "Aino\r\n"));

    FakeSurface surface;
    // 0.1 takes file 1, the one that is too large in every row, and 0.0 the first line of
    // whichever list is read in the end.
    ScriptedRandom random({0.1, 0.0});
    CalcState state;
    SettingsStore store(QDir(dir.path()), false);
    RunStartupSequence(state, surface, {random, QDir(dir.path()), installDir.path()}, store);
    QCOMPARE(surface.laatikko1, box1);
    // The refusals come first, in the order the files were tried, and the verdict after them.
    QCOMPARE(surface.messages.mid(0, messages.size()), messages);
    // The greeting ends in its verdict whenever a name was drawn.
    QCOMPARE(surface.messages.size(), messages.size() + (box1.isEmpty() ? 0 : 1));
}

void TestStartupSequence::greetingSeesLoadedArchive()
{
    QTemporaryDir dir;
    // The archived couple is in small letters and in the other order than the greeting's Ville and
    // Päivi, and the verdict is still expected to be 99%. The settings must therefore be loaded
    // before the verdict is worked out.
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), "1,\"p\xE4ivi + ville\r\n\"\r\n"));
    QVERIFY(WriteBytes(dir.filePath(u"hurmila2.lst"_s), "P\xE4ivi\r\n"));
    FakeSurface surface;
    surface.answer = u"Ville"_s;
    ScriptedRandom random({0.9, 0.0});
    CalcState state;
    SettingsStore store(QDir(dir.path()), false);
    RunStartupSequence(state, surface, {random, QDir(dir.path()), QString()}, store);
    QCOMPARE(
        surface.messages,
        QStringList{u"Voi kuinka Sinä ja Päivi olisitte niin kamalan suloinen pari, hellanlettas sentään! (99%)"_s});
    // The couple was in the archive already and is not added a second time.
    QCOMPARE(state.archive99Text, u"päivi + ville\r\n"_s);
}

void TestStartupSequence::drawsAreEven()
{
    QTemporaryDir dir;
    QVERIFY(WriteBytes(dir.filePath(u"hurmila1.lst"_s), "A1\r\nA2\r\nA3\r\nA4\r\nA5\r\n"));
    QVERIFY(WriteBytes(dir.filePath(u"hurmila2.lst"_s), "B1\r\nB2\r\nB3\r\nB4\r\nB5"));
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), "1,\"\"\r\n"));
    SeededRandom random;
    // Holds the generator by reference, so each greeting goes on with the numbers where the last
    // one stopped.
    const StartupEnvironment environment{random, QDir(dir.path()), QString()};

    constexpr int greetings = 5000;
    QHash<QString, int> drawn;
    for (int i = 0; i < greetings; ++i) {
        // Surface, state and store are new each round, so no name or box text is carried over in
        // memory.
        FakeSurface surface;
        CalcState state;
        SettingsStore store(QDir(dir.path()), false);
        RunStartupSequence(state, surface, environment, store);
        // Takes what follows the first line feed: "Matti\r\nA3" counts as A3. If there were no
        // line feed, indexOf would give -1 and the whole text would become a key of its own.
        ++drawn[surface.laatikko1.sliced(surface.laatikko1.indexOf(u'\n') + 1)];
    }
    QCOMPARE(drawn.size(), 10);
    int fromFile1 = 0;
    // With 5000 greetings and a chance of 0.1 the standard deviation is about 21, so the bounds
    // lie more than four and a half deviations from 500.
    for (auto it = drawn.cbegin(); it != drawn.cend(); ++it) {
        // Expected 500 each; the bounds are far outside chance.
        QVERIFY2(it.value() > 400 && it.value() < 600, qPrintable(u"%1: %2"_s.arg(it.key()).arg(it.value())));
        if (it.key().startsWith(u'A'))
            fromFile1 += it.value();
    }
    // Half of 5000 is 2500 with a deviation of about 35, so 150 either way is over four
    // deviations.
    QVERIFY2(fromFile1 > 2350 && fromFile1 < 2650, qPrintable(QString::number(fromFile1)));
}

QTEST_GUILESS_MAIN(TestStartupSequence)
#include "tst_startupsequence.moc"
