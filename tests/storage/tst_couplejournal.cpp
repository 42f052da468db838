#include "core/archive.h"
#include "core/calcstate.h"
#include "storage/couplejournal.h"
#include "storage/settings.h"
#include "storage/settingsstore.h"
#include "support/childprocess.h"
#include "support/filebytes.h"
#include "support/windowstate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <memory>
#include <thread>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView LeftName = u"hurmila.ini.0123456789ab.journal";

QStringList Journals(const QDir &folder)
{
    return folder.entryList({u"hurmila.ini.*.journal"_s}, QDir::Files | QDir::Hidden | QDir::System);
}

// A journal's bytes as written so far: without the NULs of the step not filled yet.
QByteArray JournalBytes(const QString &path)
{
    QByteArray bytes = FileBytes(path);
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return bytes;
}

// A journal of this version: the header and the records.
QByteArray Journal(std::initializer_list<std::pair<JournalChange, QString>> records)
{
    QByteArray bytes = JournalHeader.toByteArray();
    for (const auto &[change, text] : records)
        bytes += JournalRecord(change, text);
    return bytes;
}

constexpr JournalChange Add = JournalChange::Added;
constexpr JournalChange Remove = JournalChange::Removed;

QString SavedArchive(const QDir &folder)
{
    return ReadSettingsRecord(folder).archive99Text;
}

} // namespace

class TestCoupleJournal : public QObject
{
    Q_OBJECT

private slots:
    void readingAJournal_data();
    void readingAJournal();
    void recordsOnlyOfWhatTheyCanHold();
    void keepsWholeLinesAsTheyCome();
    void leftJournalIsMerged_data();
    void leftJournalIsMerged();
    void foreignFilesAreLeftAlone_data();
    void foreignFilesAreLeftAlone();
    void livingWindowsJournalIsLeftAlone();
    void removalsStayRemoved_data();
    void removalsStayRemoved();
    void killedWindowLosesNothing();
    void linesWaitWhileNoJournalCanBeMade();
    void linesWaitWhileTheWriteFails();
    void journalTooLargeToMergeIsKept_data();
    void journalTooLargeToMergeIsKept();
};

void TestCoupleJournal::readingAJournal_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isJournal");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("removed");

    const QByteArray zeros(4096, '\0');
    const QByteArray ab = JournalRecord(Add, u"a + b"_s);
    const QByteArray cd = JournalRecord(Add, u"c + d"_s);
    const QStringList both{u"a + b"_s, u"c + d"_s};
    const QStringList none;

    // The previous version: lines of UTF-8, each ending in CR LF, no header.
    QTest::newRow("previous: empty") << QByteArray() << true << none << none;
    QTest::newRow("previous: two couples") << QByteArray("a + b\r\nc + d\r\n") << true << both << none;
    // A window ended in the middle of a write: its last line is not whole.
    QTest::newRow("previous: cut short") << QByteArray("a + b\r\nc + ") << true << QStringList{u"a + b"_s} << none;
    QTest::newRow("previous: cut inside a letter")
        << QByteArray("a + b\r\nP\xC3") << true << QStringList{u"a + b"_s} << none;
    QTest::newRow("previous: UTF-8") << QByteArray("\xC5\x81ucja + P\xC3\xA4ivi\r\n") << true
                                     << QStringList{u"Łucja + Päivi"_s} << none;
    // What a power cut leaves of a file never synced: NULs where blocks were not written.
    QTest::newRow("previous: zero-filled tail")
        << QByteArray("a + b\r\n") + zeros << true << QStringList{u"a + b"_s} << none;
    QTest::newRow("previous: NUL block between lines")
        << QByteArray("a + b\r\nx +") + zeros + QByteArray(" y\r\nc + d\r\n") << true << both << none;
    // Anything else is no file this program wrote: not taken, not removed.
    QTest::newRow("previous: invalid UTF-8") << QByteArray("a + b\r\nP\xE4ivi + Olli\r\n") << false << none << none;
    QTest::newRow("previous: LF only") << QByteArray("a + b\nc + d\n") << false << none << none;
    QTest::newRow("a settings file") << QByteArray("1,\"Old + One\r\n\"\r\n") << false << none << none;
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1A\n") << false << none << none;

    const QByteArray header = JournalHeader.toByteArray();
    QTest::newRow("header only") << header << true << none << none;
    QTest::newRow("records") << header + ab + cd << true << both << none;
    QTest::newRow("removed again") << Journal({{Add, u"a + b"_s}, {Add, u"c + d"_s}, {Remove, u"a + b"_s}}) << true
                                   << QStringList{u"c + d"_s} << none;
    QTest::newRow("a removal, twice") << Journal({{Remove, u"a + b"_s}, {Remove, u"a + b"_s}}) << true << none
                                      << QStringList{u"a + b"_s, u"a + b"_s};
    QTest::newRow("removed and found again")
        << Journal({{Remove, u"a + b"_s}, {Add, u"a + b"_s}}) << true << none << none;
    QTest::newRow("cut short") << header + ab + cd.first(8) << true << QStringList{u"a + b"_s} << none;
    QTest::newRow("zero-filled tail") << header + ab + zeros << true << QStringList{u"a + b"_s} << none;
    QTest::newRow("NUL block over a record")
        << header + ab + cd.first(5) + zeros + cd.sliced(5) + cd << true << both << none;
    QByteArray changed = cd;
    changed[12] = 'x';
    QTest::newRow("a byte changed") << header + changed + ab << true << QStringList{u"a + b"_s} << none;
    QTest::newRow("a line ended by LF alone")
        << header + ab + "x + y\n" + cd << true << QStringList{u"a + b"_s} << none;
    // The first block lost: the records still tell the file is a journal.
    QTest::newRow("header zeroed") << zeros + "\r\n" + ab << true << QStringList{u"a + b"_s} << none;
    QTest::newRow("header and records zeroed") << QByteArray(zeros.size() + 40, '\0') << true << none << none;
}

void TestCoupleJournal::readingAJournal()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, isJournal);
    QFETCH(QStringList, added);
    QFETCH(QStringList, removed);
    const JournalRead read = ReadJournal(bytes);
    QCOMPARE(read.isJournal, isJournal);
    QCOMPARE(read.changes.added(), added);
    QCOMPARE(read.changes.removed(), removed);
}

// A text a reader would refuse is never written as a record.
void TestCoupleJournal::recordsOnlyOfWhatTheyCanHold()
{
    const QString longest = u"a + "_s + QString(JournalTextMaxChars - 4, u'b');
    QCOMPARE(ReadJournal(Journal({{Add, longest}})).changes.added(), QStringList{longest});
    QVERIFY(JournalRecord(Add, longest + u'b').isEmpty());
    QVERIFY(JournalRecord(Add, u"a\0b"_s).isEmpty());
    QVERIFY(JournalRecord(Add, u"a\rb"_s).isEmpty());
    QVERIFY(JournalRecord(Add, QString(QChar(0xD800))).isEmpty());
    QCOMPARE(JournalRecord(Add, u"a + b"_s), QByteArray("+dae92842 a + b\r\n"));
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
    QCOMPARE(JournalBytes(journal.path()), Journal({{Add, u"Ville + Kalle"_s}}));
    archive += u" + Rivi\r\nÄlli + Öljy\r\n"_s;
    journal.keep(archive);
    journal.keep(archive);
    journal.edited(archive, {u"vanha + pari"_s}, {});
    QCOMPARE(JournalBytes(journal.path()),
             Journal({{Add, u"Ville + Kalle"_s},
                      {Add, u"Kesken + Rivi"_s},
                      {Add, u"Älli + Öljy"_s},
                      {Remove, u"vanha + pari"_s}}));
    QVERIFY(!journal.unavailable());

    const QString path = journal.path();
    journal.discard();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(Journals(folder), QStringList{});
}

// A journal nobody holds (its window ended without saving) is merged by the next save,
// which removes it: one the load showed, one left after the load, one that another
// window's save took first, of either version.
void TestCoupleJournal::leftJournalIsMerged_data()
{
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<bool>("beforeLoad");
    QTest::addColumn<bool>("otherSavesFirst");
    const QByteArray previous("c + d\r\na + b\r\n");
    const QByteArray current = Journal({{Add, u"c + d"_s}, {Add, u"x + y"_s}, {Remove, u"x + y"_s}});
    QTest::newRow("previous version, shown") << previous << true << false;
    QTest::newRow("previous version, left after the load") << previous << false << false;
    QTest::newRow("shown") << current << true << false;
    QTest::newRow("left after the load") << current << false << false;
    QTest::newRow("shown, another window saves first") << current << true << true;
    QTest::newRow("damaged") << current + QByteArray(4096, '\0') << false << false;
}

void TestCoupleJournal::leftJournalIsMerged()
{
    QFETCH(QByteArray, journal);
    QFETCH(bool, beforeLoad);
    QFETCH(bool, otherSavesFirst);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), "1,\"a + b\r\n\"\r\n"));
    const QString left = folder.filePath(LeftName.toString());
    if (beforeLoad)
        QVERIFY(WriteBytes(left, journal));

    WindowState state;
    LoadSettings(state, folder);
    QCOMPARE(state.loaded.archive99Loaded, u"a + b\r\n"_s);
    QCOMPARE(state.archive99Text, beforeLoad ? u"a + b\r\nc + d\r\n"_s : u"a + b\r\n"_s);
    if (!beforeLoad)
        QVERIFY(WriteBytes(left, journal));
    if (otherSavesFirst) {
        WindowState other;
        LoadSettings(other, folder);
        QVERIFY(SaveSettings(other, folder, {}));
    }
    state.archive99Text += u"e + f\r\n"_s;
    QVERIFY(SaveSettings(state, folder, {}));
    // A journal left after the load comes after what this window found.
    QCOMPARE(SavedArchive(folder), beforeLoad ? u"a + b\r\nc + d\r\ne + f\r\n"_s : u"a + b\r\ne + f\r\nc + d\r\n"_s);
    QCOMPARE(Journals(folder), QStringList{});
}

// Files that are not the program's journals are never merged or removed, whatever
// their names: a link of either kind (to hurmila.ini, to another file), a name the
// program never makes, a file of other bytes.
void TestCoupleJournal::foreignFilesAreLeftAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("link"); // "hard" to hurmila.ini, "symbolic" to other.txt, or none
    QTest::addColumn<QByteArray>("bytes");
    const QString journal = LeftName.toString();
    const QByteArray couple("x + y\r\n");
#ifdef Q_OS_UNIX
#ifndef Q_OS_WASM // the page's file system has no hard links
    QTest::newRow("hard link to hurmila.ini") << journal << u"hard"_s << QByteArray();
#endif
    QTest::newRow("symbolic link to another file") << journal << u"symbolic"_s << QByteArray();
#endif
    QTest::newRow("a user's name") << u"hurmila.ini.vanha.journal"_s << QString() << couple;
    QTest::newRow("capital digits") << u"hurmila.ini.0123456789AB.journal"_s << QString() << couple;
    QTest::newRow("a digit too many") << u"hurmila.ini.0123456789abc.journal"_s << QString() << couple;
    QTest::newRow("invalid UTF-8") << journal << QString() << QByteArray("x + y\r\nP\xE4ivi + Olli\r\n");
    QTest::newRow("LF only") << journal << QString() << QByteArray("x + y\nz + w\n");
}

void TestCoupleJournal::foreignFilesAreLeftAlone()
{
    QFETCH(QString, name);
    QFETCH(QString, link);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QByteArray settings("1,\"Old + One\r\n\"\r\n");
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), settings));
    QVERIFY(WriteBytes(dir.filePath(u"other.txt"_s), "x + y\r\n"));
    const QString path = dir.filePath(name);
#ifdef Q_OS_UNIX
    if (link == u"hard")
        QCOMPARE(
            ::link(QFile::encodeName(dir.filePath(u"hurmila.ini"_s)).constData(), QFile::encodeName(path).constData()),
            0);
    else if (link == u"symbolic")
        QVERIFY(QFile::link(dir.filePath(u"other.txt"_s), path));
    else
#endif
        QVERIFY(WriteBytes(path, bytes));
    const QByteArray before = FileBytes(path);

    WindowState state;
    LoadSettings(state, folder);
    QCOMPARE(state.archive99Text, u"Old + One\r\n"_s);
    state.archive99Text += u"a + b\r\n"_s;
    QVERIFY(SaveSettings(state, folder, {}));
    QCOMPARE(SavedArchive(folder), u"Old + One\r\na + b\r\n"_s);
    QVERIFY(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
    QCOMPARE(FileBytes(path), before);
    QCOMPARE(FileBytes(dir.filePath(u"other.txt"_s)), QByteArray("x + y\r\n"));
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

    WindowState state;
    LoadSettings(state, folder);
    QCOMPARE(state.archive99Text, QString());
    state.archive99Text += u"a + b\r\n"_s;
    const bool saved = SaveSettings(state, folder, {});
    done.set_value();
    other.join();

    QVERIFY(saved);
    QCOMPARE(SavedArchive(folder), u"a + b\r\n"_s);
    QCOMPARE(JournalBytes(otherPath), Journal({{Add, u"x + y"_s}}));
}

// A couple the user removed stays removed, whichever window saves first and whatever
// is killed (a kill: the store dropped without a save, its journal left behind): one
// the window found, one archived before, one of a journal an ended window left. The
// undo that puts it back keeps it.
void TestCoupleJournal::removalsStayRemoved_data()
{
    QTest::addColumn<QString>("from"); // "run", "archive" or "left journal"
    QTest::addColumn<bool>("putBack");
    QTest::addColumn<bool>("otherSavesFirst");
    QTest::addColumn<bool>("killed");
    QTest::newRow("found, removed, killed") << u"run"_s << false << false << true;
    QTest::newRow("found, removed, put back, killed") << u"run"_s << true << false << true;
    QTest::newRow("archived, removed, killed") << u"archive"_s << false << false << true;
    QTest::newRow("archived, removed, another saves first") << u"archive"_s << false << true << false;
    QTest::newRow("archived, removed, another saves, killed") << u"archive"_s << false << true << true;
    QTest::newRow("left journal's, removed, saved before another") << u"left journal"_s << false << false << false;
    QTest::newRow("left journal's, removed, killed") << u"left journal"_s << false << false << true;
    QTest::newRow("left journal's, removed, another merges it first") << u"left journal"_s << false << true << false;
    QTest::newRow("left journal's, removed, another merges it, killed") << u"left journal"_s << false << true << true;
    QTest::newRow("left journal's, removed, put back, another merges it") << u"left journal"_s << true << true << false;
}

void TestCoupleJournal::removalsStayRemoved()
{
    QFETCH(QString, from);
    QFETCH(bool, putBack);
    QFETCH(bool, otherSavesFirst);
    QFETCH(bool, killed);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString couple = u"Eero + Sulo"_s;
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s),
                       from == u"archive" ? "1,\"a + b\r\nEero + Sulo\r\n\"\r\n" : "1,\"a + b\r\n\"\r\n"));
    if (from == u"left journal")
        QVERIFY(WriteBytes(folder.filePath(LeftName.toString()), Journal({{Add, couple}})));

    auto store = std::make_unique<SettingsStore>(folder);
    WindowState state;
    store->load(state);
    store->loaded(state);
    WindowState other;
    LoadSettings(other, folder);
    if (from == u"run") {
        state.archive99Text += couple + u"\r\n"_s;
        store->keepNewCouples(state);
    }
    QVERIFY(state.archive99Text.contains(couple));

    store->keepNewCouples(state);
    state.archive99Text = ArchiveWithoutLines(state.archive99Text, {couple});
    store->archiveEdited(state, {couple}, {});
    if (putBack) {
        state.archive99Text += couple + u"\r\n"_s;
        store->archiveEdited(state, {}, {couple});
    }
    other.archive99Text += u"o + p\r\n"_s;
    if (otherSavesFirst)
        QVERIFY(SaveSettings(other, folder, {}));
    if (killed) {
        store.reset();
        WindowState next;
        LoadSettings(next, folder);
        QCOMPARE(next.archive99Text.contains(couple), putBack);
        QVERIFY(SaveSettings(next, folder, {}));
    } else {
        QVERIFY(store->save(state, {}));
    }
    if (!otherSavesFirst)
        QVERIFY(SaveSettings(other, folder, {}));
    QCOMPARE(SavedArchive(folder).contains(couple), putBack);
    QVERIFY(SavedArchive(folder).contains(u"o + p"_s));
    QCOMPARE(Journals(folder), QStringList{});
}

// A window killed right after its run found couples and the user removed one: the
// next start has the others, and not the removed one.
void TestCoupleJournal::killedWindowLosesNothing()
{
#ifdef Q_OS_UNIX
    if (!ChildProcessesSupported())
        QSKIP("needs a child process");
    QTemporaryDir dir;
    const QDir folder(dir.path());
    RunInChild([&] {
        SettingsStore store(folder);
        WindowState state;
        store.load(state);
        store.loaded(state);
        for (int i = 0; i < 3000; ++i) {
            state.archive99Text += u"Eero %1 + Sulo\r\n"_s.arg(i);
            store.keepNewCouples(state);
        }
        state.archive99Text = ArchiveWithoutLines(state.archive99Text, {u"Eero 7 + Sulo"_s});
        store.archiveEdited(state, {u"Eero 7 + Sulo"_s}, {});
        state.archive99Text += u"Eero + Lotta\r\n"_s;
        store.keepNewCouples(state);
        ::kill(::getpid(), SIGKILL);
        return true;
    });
    WindowState state;
    LoadSettings(state, folder);
    const QStringList lines = ArchiveLines(state.archive99Text);
    QCOMPARE(lines.size(), 3000);
    QCOMPARE(lines.first(), u"Eero 0 + Sulo"_s);
    QVERIFY(!lines.contains(u"Eero 7 + Sulo"_s));
    QCOMPARE(lines.last(), u"Eero + Lotta"_s);
#else
    QSKIP("needs a child process to kill");
#endif
}

// Where no journal can be made (here: the folder is not there yet), the couples wait
// in memory and go in once it can.
void TestCoupleJournal::linesWaitWhileNoJournalCanBeMade()
{
    QTemporaryDir dir;
    const QDir folder(dir.filePath(u"later"_s));
    SettingsStore store(folder);
    WindowState state;
    store.loaded(state);
    state.archive99Text = u"a + b\r\n"_s;
    store.keepNewCouplesNow(state);
    QVERIFY(store.journalUnavailable());
    state.archive99Text += u"c + d\r\n"_s;
    store.keepNewCouples(state);
    QVERIFY(store.journalUnavailable());

    QVERIFY(QDir().mkpath(folder.path()));
    store.keepNewCouplesNow(state);
    QVERIFY(!store.journalUnavailable());
    const QStringList journals = Journals(folder);
    QCOMPARE(journals.size(), 1);
    QCOMPARE(JournalBytes(folder.filePath(journals.first())), Journal({{Add, u"a + b"_s}, {Add, u"c + d"_s}}));
}

// A write the system refuses half way (a full disk: here a file-size limit) loses
// nothing: what it did not take is written once it can be, and a window killed then
// leaves every couple in its journal.
void TestCoupleJournal::linesWaitWhileTheWriteFails()
{
#ifdef Q_OS_UNIX
    if (!ChildProcessesSupported())
        QSKIP("needs a child process");
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString longCouple = u"Pitkä + "_s + QString(200, u'x');
    const std::optional<bool> child = RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit normal{};
        getrlimit(RLIMIT_FSIZE, &normal);
        const rlimit low{100, normal.rlim_max};
        setrlimit(RLIMIT_FSIZE, &low);
        SettingsStore store(folder);
        WindowState state;
        store.load(state);
        store.loaded(state);
        state.archive99Text += u"a + b\r\n"_s;
        store.keepNewCouples(state);
        const bool first = !store.journalUnavailable();
        state.archive99Text += longCouple + u"\r\n"_s;
        store.keepNewCouples(state);
        const bool refused = store.journalUnavailable();
        setrlimit(RLIMIT_FSIZE, &normal);
        state.archive99Text += u"c + d\r\n"_s;
        store.keepNewCouplesNow(state);
        return first && refused && !store.journalUnavailable();
    });
    QCOMPARE(child, std::optional<bool>(true));
    WindowState state;
    LoadSettings(state, folder);
    QCOMPARE(state.archive99Text, u"a + b\r\n"_s + longCouple + u"\r\nc + d\r\n"_s);
#else
    QSKIP("needs a file-size limit of a child process");
#endif
}

// A journal that would make hurmila.ini larger than the program reads is not merged
// (nor read): it stays, and the save says so. A save whose own couples would make the
// file too large writes nothing. (A small limit stands for SettingsFileMaxBytes.)
void TestCoupleJournal::journalTooLargeToMergeIsKept_data()
{
    QTest::addColumn<int>("journalCouples");
    QTest::addColumn<int>("ownCouples");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("merged");
    QTest::newRow("fits") << 3 << 1 << true << true;
    QTest::newRow("journal too large") << 30 << 1 << true << false;
    QTest::newRow("own couples too many") << 0 << 30 << false << false;
}

void TestCoupleJournal::journalTooLargeToMergeIsKept()
{
    QFETCH(int, journalCouples);
    QFETCH(int, ownCouples);
    QFETCH(bool, saved);
    QFETCH(bool, merged);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QByteArray settings("1,\"a + b\r\n\"\r\n");
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), settings));
    WindowState state;
    LoadSettings(state, folder);
    for (int i = 0; i < ownCouples; ++i)
        state.archive99Text += u"Oma %1 + Pari\r\n"_s.arg(i);
    QByteArray journal = JournalHeader.toByteArray();
    for (int i = 0; i < journalCouples; ++i)
        journal += JournalRecord(Add, u"Jätetty %1 + Pari"_s.arg(i));
    const QString left = folder.filePath(LeftName.toString());
    if (journalCouples > 0)
        QVERIFY(WriteBytes(left, journal));

    SaveSession session;
    session.largestFile = 300;
    QStringList messages;
    QCOMPARE(SaveSettings(
                 state, folder, [&](const QString &m) { messages << m; }, {}, &session),
             saved);
    const QByteArray after = FileBytes(dir.filePath(u"hurmila.ini"_s));
    QVERIFY(after.size() <= session.largestFile);
    if (!saved) {
        QCOMPARE(after, settings);
        QCOMPARE(messages, QStringList{u"Asetuksia ei voitu tallentaa tiedostoon 'hurmila.ini'."_s});
        return;
    }
    QVERIFY(SavedArchive(folder).contains(u"Oma 0 + Pari"_s));
    QCOMPARE(SavedArchive(folder).contains(u"Jätetty 0 + Pari"_s), merged);
    QCOMPARE(QFile::exists(left), !merged);
    if (merged) {
        QCOMPARE(messages, QStringList{});
    } else {
        QCOMPARE(FileBytes(left), journal);
        const QString kept = u"Tiedoston '%1' pareja ei lisätty tiedostoon 'hurmila.ini', koska se kasvaisi liian "
                             u"suureksi luettavaksi. Parit säilyvät tiedostossa '%1'."_s.arg(LeftName);
        QCOMPARE(messages, QStringList{kept});
    }
}

QTEST_GUILESS_MAIN(TestCoupleJournal)
#include "tst_couplejournal.moc"
