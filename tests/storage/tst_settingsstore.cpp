/*
 * Runs a SettingsStore on a temporary folder and checks how it tells a changed state from the
 * loaded one, journals new couples, and goes on from a merged file. The tests own the CalcState
 * and hand it to the store. They call load and then loaded first and change the state only
 * afterwards, so that the changes show against that starting point.
 */
#include "core/calcstate.h"
#include "storage/couplejournal.h"
#include "storage/settings.h"
#include "storage/settingsstore.h"
#include "support/filebytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void changedSinceLoaded_data();
    void changedSinceLoaded();
    void journalUntilSaved();
    void adoptSavedFollowsTheFile();
};

void TestSettingsStore::changedSinceLoaded_data()
{
    QTest::addColumn<int>("greeting");
    QTest::addColumn<QString>("added");
    QTest::addColumn<bool>("changed");
    QTest::newRow("nothing") << 1 << QString() << false;
    QTest::newRow("the switch") << 0 << QString() << true;
    QTest::newRow("a couple") << 1 << u"c + d\r\n"_s << true;
}

void TestSettingsStore::changedSinceLoaded()
{
    QFETCH(int, greeting);
    QFETCH(QString, added);
    QFETCH(bool, changed);
    QTemporaryDir dir;
    // The file has to exist before load. It holds the switch 1 and a + b, so a row with 1 and no
    // added text leaves the state as loaded.
    QVERIFY(WriteBytes(dir.filePath(u"hurmila.ini"_s), "1,\"a + b\r\n\"\r\n"));
    SettingsStore store(QDir(dir.path()), false);
    CalcState state;
    store.load(state);
    store.loaded(state);
    state.greetingEnabled = qint16(greeting);
    state.archive99Text += added;
    QCOMPARE(store.changedSinceLoaded(state), changed);
}

// The couples a window finds are in its journal until a save holds them.
void TestSettingsStore::journalUntilSaved()
{
    QTemporaryDir dir;
    const QDir where(dir.path());
    SettingsStore store(where);
    CalcState state;
    // The folder is still empty here, yet the file saved below has the switch at 1, which the test
    // never sets.
    store.load(state);
    store.loaded(state);
    state.archive99Text += u"a + b\r\n"_s;
    store.keepNewCouples(state);
    const QStringList journals = where.entryList({u"hurmila.ini.*.journal"_s}, QDir::Files);
    QCOMPARE(journals.size(), 1);
    QCOMPARE(ReadJournal(FileBytes(where.filePath(journals.first()))).changes.added(), QStringList{u"a + b"_s});

    QVERIFY(store.save(state, {}));
    QCOMPARE(FileBytes(where.filePath(u"hurmila.ini"_s)), QByteArray("1,\"a + b\r\n\"\r\n"));
    // The pattern needs a dot after ini, so it passes over the settings file itself and finds a
    // journal that outlived the save.
    QCOMPARE(where.entryList({u"hurmila.ini.*"_s}, QDir::Files), QStringList{});
}

// A page goes on from the file it saved: merged with what another tab stored, and
// followed by what was added while the save ran.
void TestSettingsStore::adoptSavedFollowsTheFile()
{
    QTemporaryDir dir;
    const QDir where(dir.path());
    SettingsStore store(where, false);
    CalcState state;
    store.load(state);
    store.loaded(state);
    QVERIFY(WriteBytes(where.filePath(u"hurmila.ini"_s), "0,\"x + y\r\na + b\r\n\"\r\n")); // as merged
    state.greetingEnabled = 0;
    state.archive99Text = u"a + b\r\nc + d\r\n"_s; // c + d came during the save
    // The second argument is the archive as the save took it. What the state holds beyond it, c +
    // d, goes after the couples from the file.
    store.adoptSaved(state, u"a + b\r\n"_s);
    QCOMPARE(store.loadedSettings().archive99Loaded, u"x + y\r\na + b\r\n"_s);
    QCOMPARE(state.archive99Text, u"x + y\r\na + b\r\nc + d\r\n"_s);
    QVERIFY(store.changedSinceLoaded(state));
    // Without c + d the state equals the file again, which also requires the loaded switch to be
    // the 0 from the file.
    state.archive99Text = store.loadedSettings().archive99Loaded;
    QVERIFY(!store.changedSinceLoaded(state));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
