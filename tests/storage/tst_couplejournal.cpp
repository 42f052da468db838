#include "core/calcstate.h"
#include "storage/couplejournal.h"
#include "storage/settings.h"
#include "support/filebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

QStringList Journals(const QDir &folder)
{
    return folder.entryList({u"hurmila.ini.*.journal"_s}, QDir::Files | QDir::Hidden);
}

} // namespace

class TestCoupleJournal : public QObject
{
    Q_OBJECT

private slots:
    void linesOfAJournal_data();
    void linesOfAJournal();
    void keepsWholeLinesAsTheyCome();
    void leftJournalIsLoadedAndSaved();
    void livingWindowsJournalIsLeftAlone();
    void removedJournalCoupleStaysRemoved();
};

void TestCoupleJournal::linesOfAJournal_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << QByteArray() << QStringList{};
    QTest::newRow("two couples") << QByteArray("a + b\r\nc + d\r\n") << QStringList{u"a + b"_s, u"c + d"_s};
    // A window ended in the middle of a write: its last line is not whole.
    QTest::newRow("cut short") << QByteArray("a + b\r\nc + ") << QStringList{u"a + b"_s};
    QTest::newRow("UTF-8") << QByteArray("\xC5\x81ucja + P\xC3\xA4ivi\r\n") << QStringList{u"Łucja + Päivi"_s};
}

void TestCoupleJournal::linesOfAJournal()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(JournalLines(bytes), lines);
}

// Only what follows the loaded archive goes in, a whole line at a time, and no file
// is made while nothing was found.
void TestCoupleJournal::keepsWholeLinesAsTheyCome()
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    CoupleJournal journal(folder);
    QString archive = u"vanha + pari\r\n"_s;
    journal.start(archive);
    journal.keep(archive);
    QCOMPARE(Journals(folder), QStringList{});

    archive += u"Ville + Kalle\r\nKesken"_s;
    journal.keep(archive);
    QCOMPARE(Journals(folder).size(), 1);
    QCOMPARE(FileBytes(journal.path()), QByteArray("Ville + Kalle\r\n"));
    archive += u" + Rivi\r\nÄlli + Öljy\r\n"_s;
    journal.keep(archive);
    journal.keep(archive);
    QCOMPARE(FileBytes(journal.path()), QByteArray("Ville + Kalle\r\nKesken + Rivi\r\n\xC3\x84lli + \xC3\x96ljy\r\n"));

    const QString path = journal.path();
    journal.discard();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(Journals(folder), QStringList{});
}

// A journal nobody holds (its window ended without saving) is shown by the next load
// as the window's own additions and merged by the next save, which removes it.
void TestCoupleJournal::leftJournalIsLoadedAndSaved()
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), "1,\"a + b\r\n\"\r\n"));
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini.0123456789ab.journal"_s), "c + d\r\na + b\r\n"));

    CalcState state;
    LoadSettings(state, folder);
    QCOMPARE(state.archive99Loaded, u"a + b\r\n"_s);
    QCOMPARE(state.archive99Text, u"a + b\r\nc + d\r\n"_s);
    QVERIFY(SaveSettings(state, folder, {}));
    QCOMPARE(FileBytes(dir.filePath(u"hurmila.ini"_s)), QByteArray("1,\"a + b\r\nc + d\r\n\"\r\n"));
    QCOMPARE(Journals(folder), QStringList{});
}

// The journal of a window that still lives is its own: another window's save leaves
// it alone (that window saves it when it closes).
void TestCoupleJournal::livingWindowsJournalIsLeftAlone()
{
#ifdef Q_OS_WASM
    QSKIP("needs a second thread to hold the journal, which the web build has not");
#endif
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), "1,\"\"\r\n"));
    std::promise<QString> kept;
    std::promise<void> done;
    // The other window, on a thread of its own: Windows' locks are a thread's.
    std::thread other([&] {
        CoupleJournal journal(folder);
        journal.start(QString());
        journal.keep(u"x + y\r\n"_s);
        kept.set_value(journal.path());
        done.get_future().wait();
    });
    const QString otherPath = kept.get_future().get();

    CalcState state;
    LoadSettings(state, folder);
    QCOMPARE(state.archive99Text, QString());
    state.archive99Text += u"a + b\r\n"_s;
    const bool saved = SaveSettings(state, folder, {});
    done.set_value();
    other.join();

    QVERIFY(saved);
    QCOMPARE(FileBytes(dir.filePath(u"hurmila.ini"_s)), QByteArray("1,\"a + b\r\n\"\r\n"));
    QCOMPARE(FileBytes(otherPath), QByteArray("x + y\r\n"));
}

// A couple of a left journal that the window showed and the user removed stays
// removed: the save takes the journal without bringing it back.
void TestCoupleJournal::removedJournalCoupleStaysRemoved()
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), "1,\"a + b\r\n\"\r\n"));
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini.0123456789ab.journal"_s), "c + d\r\ne + f\r\n"));

    CalcState state;
    LoadSettings(state, folder);
    QCOMPARE(state.archive99Text, u"a + b\r\nc + d\r\ne + f\r\n"_s);
    state.archive99Text = u"a + b\r\ne + f\r\n"_s; // "c + d" removed in the 99% window
    QVERIFY(SaveSettings(state, folder, {}));
    QCOMPARE(FileBytes(dir.filePath(u"hurmila.ini"_s)), QByteArray("1,\"a + b\r\ne + f\r\n\"\r\n"));
    QCOMPARE(Journals(folder), QStringList{});
}

QTEST_GUILESS_MAIN(TestCoupleJournal)
#include "tst_couplejournal.moc"
