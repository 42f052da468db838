#include "core/calcstate.h"
#include "runfixture.h"
#include "storage/textfile.h"
#include "support/childprocess.h"
#include "support/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const QString SavedMessage = u"Tulosista tallennettu nimellä 'tulokset.txt'"_s;

// A second name for a file.
bool HardLink(const QString &target, const QString &link)
{
#ifdef Q_OS_WIN
    return CreateHardLinkW(reinterpret_cast<const wchar_t *>(link.utf16()),
                           reinterpret_cast<const wchar_t *>(target.utf16()), nullptr);
#else
    return ::link(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
#endif
}

// With the one-letter keyword "Q" every pair is "X", and the ranking lists "X"
// results newest first: rank p of a run of group A {"a"} with n names in group B is
// the pair of the (n - p + 1)-th name.
struct AllX
{
    QStringList groupB;

    QString line(int p) const { return u"%1. a + %2 = X\r\n"_s.arg(p).arg(groupB[groupB.size() - p]); }
    QString lines(int from, int to) const
    {
        QString text;
        for (int p = from; from <= to ? p <= to : p >= to; p += from <= to ? 1 : -1)
            text += line(p);
        return text;
    }
    void run(RunFixture &f) const
    {
        f.surface.keyword = u"Q"_s;
        f.runWithGroupB({u"a"_s}, groupB);
    }
};

// 500 pairs whose rank lines add up to 64000 + extra characters. A line is the rank,
// ". a + ", the name and " = X" CR LF: 12 characters besides the rank and the name.
// The ranks 1..500 take 1392 digits, so the names take 64000 - 1392 - 6000 = 56608.
AllX ListOfLength(int extra)
{
    AllX list;
    list.groupB << u"ä"_s + QString(220 + extra, u'b'); // 221 + extra characters
    for (int i = 0; i < 499; ++i)
        list.groupB << QString(113, u'b');
    return list;
}

} // namespace

class TestResultTexts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rankedListWithValues();
    void shortLists_data();
    void shortLists();
    void boxLimit_data();
    void boxLimit();
    void fileEncoding_data();
    void fileEncoding();
    void fileFailures_data();
    void fileFailures();
    void shortWriteFailsTheRun();

private:
    std::unique_ptr<WorkingDirectory> m_workingDirectory;
};

void TestResultTexts::init()
{
    m_workingDirectory = std::make_unique<WorkingDirectory>();
}

void TestResultTexts::cleanup()
{
    m_workingDirectory.reset();
}

void TestResultTexts::rankedListWithValues()
{
    RunFixture f;
    f.runWithGroupB({u"Matti Meikäläinen"_s, u"Matti"_s}, {u"Maija Meikäläinen"_s, u"Maija"_s});

    const QStringList lines = {
        u"1. Matti Meikäläinen + Maija Meikäläinen = 73"_s,
        u"2. Matti + Maija Meikäläinen = 36"_s,
        u"3. Matti Meikäläinen + Maija = 36"_s,
        u"4. Matti + Maija = 00"_s,
    };
    QCOMPARE(f.surface.topTenBox, Lines(lines));
    QCOMPARE(f.surface.bottomTenBox, Lines({lines[3], lines[2], lines[1], lines[0]}));
    QCOMPARE(f.surface.allResultsBox, Lines(lines));
    QCOMPARE(f.state->allResultsText, Lines(lines));
    QCOMPARE(f.surface.uncomputableBox, QString());
    QCOMPARE(f.surface.barWidth, 0.01);
    // The values are emptied for the next run; the labels stay.
    for (int p = 1; p <= 4; ++p)
        QVERIFY(f.state->rankValue[p].isEmpty());
    QCOMPARE(f.state->rankLabel[1], u"Matti Meikäläinen + Maija Meikäläinen"_s);
    QVERIFY(!QFile::exists(u"tulokset.txt"_s));
}

void TestResultTexts::shortLists_data()
{
    QTest::addColumn<int>("pairCount");
    QTest::addColumn<int>("topLast");
    QTest::addColumn<int>("bottomLast");

    QTest::newRow("no pairs") << 0 << 0 << 0;
    QTest::newRow("5 pairs") << 5 << 5 << 1;
    QTest::newRow("10 pairs") << 10 << 10 << 1;
    QTest::newRow("25 pairs") << 25 << 10 << 16;
}

void TestResultTexts::shortLists()
{
    QFETCH(int, pairCount);
    QFETCH(int, topLast);
    QFETCH(int, bottomLast);

    AllX list;
    for (int i = 1; i <= pairCount; ++i)
        list.groupB << u"n%1"_s.arg(i);
    RunFixture f;
    list.run(f);

    QCOMPARE(f.state->pairCount, pairCount);
    QCOMPARE(f.surface.topTenBox, pairCount ? list.lines(1, topLast) : QString());
    QCOMPARE(f.surface.bottomTenBox, pairCount ? list.lines(pairCount, bottomLast) : QString());
    QCOMPARE(f.surface.allResultsBox, pairCount ? list.lines(1, pairCount) : QString());
    QCOMPARE(f.surface.barWidth, 0.01);
    // Group A's one name was done, even when group B was empty.
    QCOMPARE(f.surface.progressCaption, u"100%"_s);
    QVERIFY(f.surface.messages.isEmpty());
}

void TestResultTexts::boxLimit_data()
{
    QTest::addColumn<int>("extra");
    QTest::addColumn<bool>("toFile");

    QTest::newRow("64000 characters: in the box") << 0 << false;
    QTest::newRow("64001 characters: to the file") << 1 << true;
}

void TestResultTexts::boxLimit()
{
    QFETCH(int, extra);
    QFETCH(bool, toFile);

    // An earlier, longer results file is overwritten.
    QVERIFY(WriteBytes(u"tulokset.txt"_s, QByteArray(70000, 'z')));

    const AllX list = ListOfLength(extra);
    RunFixture f;
    list.run(f);

    const QString all = list.lines(1, 500);
    QCOMPARE(all.size(), 64000 + extra);
    QCOMPARE(f.surface.topTenBox, list.lines(1, 10));
    QCOMPARE(f.surface.bottomTenBox, list.lines(500, 491));
    QVERIFY(!f.surface.uncomputableBox.isEmpty());

    if (!toFile) {
        QCOMPARE(f.state->allResultsText, all);
        QCOMPARE(f.surface.allResultsBox, all);
        QCOMPARE(FileBytes(u"tulokset.txt"_s), QByteArray(70000, 'z'));
        QVERIFY(f.surface.messages.isEmpty());
        QVERIFY(f.surface.editorFiles.isEmpty());
        return;
    }
    // Windows-1252: every character here is one byte, "ä" is 0xE4; then one empty line.
    const QByteArray bytes = FileBytes(u"tulokset.txt"_s);
    QCOMPARE(bytes, (all + u"\r\n"_s).toLatin1());
    // Streamed to the file, never held whole.
    QVERIFY(f.state->allResultsText.isEmpty());
    QVERIFY(bytes.endsWith("= X\r\n\r\n"));
    QVERIFY(bytes.contains("500. a + \xE4"));
    QCOMPARE(f.surface.logged(u"all"), QStringList{QString()});
    QCOMPARE(f.surface.allResultsBox, QString());
    QCOMPARE(f.surface.log.last(5),
             (QStringList{u"message="_s + SavedMessage, u"editor=tulokset.txt"_s, u"bar=0.01"_s, u"caption=&Laske!"_s,
                          u"status=Hurmila!"_s}));
    QCOMPARE(f.surface.messages, QStringList{SavedMessage});
    QCOMPARE(f.surface.editorFiles, QStringList{u"tulokset.txt"_s});
    QVERIFY(f.state->rankValue[1].isEmpty());
}

void TestResultTexts::fileEncoding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("utf8");

    QTest::newRow("Windows-1252 letters beyond Latin-1") << u"Šárka €"_s << false;
    QTest::newRow("a letter outside the code page") << u"Łukasz"_s << true;
    QTest::newRow("one line longer than the writer's buffer") << QString(70000, u'b') + u"š"_s << false;
    QTest::newRow("a long line outside the code page") << QString(70000, u'b') + u"Ł"_s << true;
    QTest::newRow("halves of surrogate pairs at a name's ends") << QChar(0xDC00) + u"Ł"_s + QChar(0xD800) << true;
}

// The list is streamed to the file in pieces, but its bytes are those of the whole
// text encoded at once: Windows-1252, or UTF-8 after the byte-order mark as soon as
// one character anywhere does not fit.
void TestResultTexts::fileEncoding()
{
    QFETCH(QString, name);
    QFETCH(bool, utf8);

    // The name is computed first and so ranks last: the encoding must be decided
    // before the first line is written.
    AllX list = ListOfLength(1);
    list.groupB.prepend(name);
    RunFixture f;
    list.run(f);

    const QByteArray bytes = FileBytes(u"tulokset.txt"_s);
    QCOMPARE(bytes, EncodeFileText({list.lines(1, 501), u"\r\n"}));
    QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), utf8);
    QCOMPARE(f.surface.messages, QStringList{SavedMessage});
}

void TestResultTexts::fileFailures_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("read-only file") << u"read-only"_s << QStringList{u"Virhe laskutoimituksessa: 75"_s};
    QTest::newRow("directory of that name") << u"directory"_s << QStringList{u"Virhe laskutoimituksessa: 75"_s};
    QTest::newRow("editor cannot be started")
        << u"editor"_s << QStringList{SavedMessage, u"Virhe laskutoimituksessa: 53"_s};
    // The settings' own files are never written over, whoever made the link.
    for (const QString &own : {u"hurmila.ini"_s, u"hurmila.ini.bak"_s, u"hurmila.ini.lock"_s}) {
        QTest::addRow("symbolic link to %s", qPrintable(own))
            << u"symlink:"_s + own << QStringList{u"Virhe laskutoimituksessa: 75"_s};
        QTest::addRow("hard link to %s", qPrintable(own))
            << u"hardlink:"_s + own << QStringList{u"Virhe laskutoimituksessa: 75"_s};
    }
    // Nor, through a link, another folder's settings or any file elsewhere.
    for (const QString &other : {u"toinen/hurmila.ini"_s, u"toinen/muistiinpanot.txt"_s}) {
        QTest::addRow("symbolic link to %s", qPrintable(other))
            << u"symlink:"_s + other << QStringList{u"Virhe laskutoimituksessa: 75"_s};
        QTest::addRow("hard link to %s", qPrintable(other))
            << u"hardlink:"_s + other << QStringList{u"Virhe laskutoimituksessa: 75"_s};
    }
}

void TestResultTexts::fileFailures()
{
    QFETCH(QString, obstacle);
    QFETCH(QStringList, messages);

    const QString fileName = u"tulokset.txt"_s;
    const QString linked = obstacle.section(u':', 1);
    const QByteArray linkedBytes("1,\"Matti + Maija\r\n\"\r\n");
    RunFixture f;
    if (!linked.isEmpty()) {
        if (linked.contains(u'/'))
            QVERIFY(QDir().mkpath(QFileInfo(linked).path()));
        QVERIFY(WriteBytes(linked, linkedBytes));
        if (obstacle.startsWith(u"symlink:")) {
#ifndef Q_OS_UNIX
            QSKIP("QFile::link makes a shortcut here");
#endif
            QVERIFY(QFile::link(linked, fileName));
        } else if (!HardLink(linked, fileName)) {
            QSKIP("no hard links here");
        }
    } else if (obstacle == u"read-only") {
        QVERIFY(WriteBytes(fileName, "old\r\n"));
        // The cleared owner write bit is what counts, so this holds for root too.
        QVERIFY(QFile::setPermissions(fileName, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (obstacle == u"directory") {
        QVERIFY(QDir().mkdir(fileName));
    } else {
        f.surface.editorStarts = false;
    }

    const AllX list = ListOfLength(1);
    list.run(f);

    QCOMPARE(f.surface.messages, messages);
    QCOMPARE(f.surface.editorFiles.size(), obstacle == u"editor" ? 1 : 0);
    // The boxes written before the failure keep their texts; the list box stays empty.
    QCOMPARE(f.surface.topTenBox, list.lines(1, 10));
    QCOMPARE(f.surface.bottomTenBox, list.lines(500, 491));
    QCOMPARE(f.surface.uncomputableBox, f.state->uncomputableText.text());
    QCOMPARE(f.surface.allResultsBox, QString());
    // The bar is not reset and the ranking keeps its values.
    QCOMPARE(f.surface.barWidth, 100.0);
    QCOMPARE(f.state->rankValue[1], u"X"_s);
    QCOMPARE(f.surface.log.last(3),
             (QStringList{u"message="_s + messages.last(), u"caption=&Laske!"_s, u"status=Hurmila!"_s}));

    if (obstacle == u"read-only")
        QCOMPARE(FileBytes(fileName), QByteArray("old\r\n"));
    if (!linked.isEmpty()) {
        QCOMPARE(FileBytes(linked), linkedBytes);
        const QStringList here = QDir().entryList(QDir::Files | QDir::System | QDir::Hidden);
        if (linked.contains(u'/')) {
            QCOMPARE(here, QStringList{fileName});
            QCOMPARE(QDir(QFileInfo(linked).path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                     QStringList{QFileInfo(linked).fileName()});
        } else {
            QCOMPARE(here.size(), 2);
        }
    }
    if (obstacle == u"editor")
        QCOMPARE(FileBytes(fileName), (list.lines(1, 500) + u"\r\n"_s).toLatin1());
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner);
}

// A write cut short by a file-size limit (as by a full disk) fails the run, and the
// earlier file stays as it was.
void TestResultTexts::shortWriteFailsTheRun()
{
    if (!ChildProcessesSupported())
        QSKIP("needs a forked child process");
    const QString fileName = u"tulokset.txt"_s;
    QVERIFY(WriteBytes(fileName, "old\r\n"));
    ChildLimits limits;
    limits.fileSizeLimit = 8192;
    const std::optional<bool> failed = RunInChild(
        [] {
            RunFixture f;
            ListOfLength(1).run(f);
            return f.surface.messages == QStringList{u"Virhe laskutoimituksessa: 75"_s}
            && f.surface.editorFiles.isEmpty();
        },
        limits);
    QCOMPARE(failed, std::optional<bool>(true));
    QCOMPARE(FileBytes(fileName), QByteArray("old\r\n"));
}

QTEST_GUILESS_MAIN(TestResultTexts)
#include "tst_resulttexts.moc"
