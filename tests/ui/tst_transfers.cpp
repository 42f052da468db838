// The archive and the results out of the real windows and the archive brought in,
// through the menus, with the file dialog, the boxes and the editor hooked; the guide,
// the About box and Ctrl+Q.
#include "form1testing.h"

#include "core/linebreaks.h"
#include "storage/settings.h"
#include "storage/textfile.h"
#include "ui/couples/coupleswindow.h"
#include "ui/platform/filedialog.h"
#include "ui/platform/inputbox.h"
#include "ui/platform/messagebox.h"
#include "ui/platform/qttranslation.h"
#include "ui/platform/texteditor.h"
#include "ui/widgets/archivesurface.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;
using namespace Form1Testing;

namespace {

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A settings file with the greeting off and the given archive.
QByteArray Settings(const QString &archive)
{
    return FormatSettingsBytes({0, archive});
}

void CloseCouplesWindow()
{
    if (CouplesWindow *window = LoadedCouplesWindow())
        window->close();
    QTRY_VERIFY(LoadedCouplesWindow() == nullptr);
}

// Chooses an item of "&Ohje" as the menu would: the menu is made ready, then the item.
void Choose(MainWindow &window, QAction *item)
{
    emit window.menus().v_ohje->aboutToShow();
    item->trigger();
}

const QString Couples = u"Matti + Maija\r\nPäivi + Öljy\r\nŁukasz + Anna\r\n"_s;

} // namespace

class TestTransfers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void archiveOutAndIn();
    void importedAfterWhatIsHeld();
    void badImportChangesNothing_data();
    void badImportChangesNothing();
    void settingsFileNeverWritten();
    void resultsAsTheResultsFile();
    void resultsOfASmallRun_data();
    void resultsOfASmallRun();
    void resultsFromTheBoxMenu();
    void guideAndAbout();
    void ctrlQQuitsAsPois();

private:
    QString dir(const QString &name) const { return m_dir->filePath(name); }
    // Enters a folder of its own (made when missing), as a start there would.
    void enter(const QString &name)
    {
        QDir().mkpath(dir(name));
        QVERIFY(QDir::setCurrent(dir(name)));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    QStringList m_messages;
    QStringList m_answers;      // the file dialog's answers, in turn
    QStringList m_dialogsAsked; // "open: caption" or "save: caption, name"
};

void TestTransfers::initTestCase()
{
    InstallQtTranslation(); // the result boxes' menus in Finnish, as in the program
    SetMessageBoxHook([this](const QString &text, QWidget *) { m_messages << text; });
    SetInputBoxHook([](const QString &, const QString &, QWidget *) { return QString(); });
    SetEditorStartHook([](const QString &, const QStringList &) { return true; });
    SetFileDialogHook([this](bool save, const QString &caption, const QString &name) {
        m_dialogsAsked << (save ? u"save: %1, %2"_s.arg(caption, name) : u"open: "_s + caption);
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    });
}

void TestTransfers::cleanupTestCase()
{
    SetMessageBoxHook({});
    SetInputBoxHook({});
    SetEditorStartHook({});
    SetFileDialogHook({});
}

void TestTransfers::init()
{
    m_messages.clear();
    m_answers.clear();
    m_dialogsAsked.clear();
    m_previousDir = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestTransfers::cleanup()
{
    CloseCouplesWindow();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

// Taken out of one folder and brought into an empty one: the same couples, shown in
// the 99% window, saved with the merge at the close; Ctrl+Z takes the import back, and
// a second import of the same file adds nothing.
void TestTransfers::archiveOutAndIn()
{
    const QString exported = dir(u"siirto.txt"_s);
    enter(u"a"_s);
    QVERIFY(Write(u"hurmila.ini"_s, Settings(Couples)));
    {
        MainWindow window;
        window.Load();
        QVERIFY(ShowAndWait(window));
        m_answers << exported;
        Choose(window, window.menus().v_vie);
        QCOMPARE(m_dialogsAsked, QStringList{u"save: Vie arkisto, hurmila-arkisto.txt"_s});
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(Bytes(exported), Couples.toUtf8());
    }

    enter(u"b"_s); // nothing in it: the greeting asks, and is cancelled
    MainWindow window;
    window.Load();
    QVERIFY(ShowAndWait(window));
    QCOMPARE(window.state().archive99Text, QString());
    for (int round = 1; round <= 2; ++round) {
        m_answers << exported;
        Choose(window, window.menus().v_tuo);
        QCOMPARE(m_messages.value(m_messages.size() - 1), u"Arkistoon tuotiin 3 paria tiedostosta 'siirto.txt'."_s);
        QCOMPARE(window.state().archive99Text, Couples);
        CouplesWindow *couples = LoadedCouplesWindow();
        QVERIFY(couples);
        auto *surface = couples->findChild<ArchiveSurface *>(u"Picture2"_s);
        QCOMPARE(surface->lines(), SplitLines(Couples));
        QCOMPARE(surface->selectedRows(), (QList<qsizetype>{0, 1, 2}));
        if (round == 1) {
            // Taken back: the archive and the window as before the import.
            QVERIFY(QTest::qWaitForWindowActive(couples));
            QTest::keyClick(couples, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(window.state().archive99Text, QString());
            QCOMPARE(surface->lines(), QStringList());
        }
    }
    // The same file again, from the 99% window's menu: nothing added.
    m_answers << exported;
    LoadedCouplesWindow()->findChild<QAction *>(u"v_tuo"_s)->trigger();
    QCOMPARE(m_messages.value(m_messages.size() - 1), u"Arkistossa on jo kaikki tiedoston 'siirto.txt' parit."_s);
    QCOMPARE(window.state().archive99Text, Couples);

    window.close();
    QCOMPARE(ReadSettingsRecord(QDir()).archive99Text, Couples);
    QCOMPARE(m_messages.size(), 3); // the save said nothing
}

// Brought in beside what the window holds: another folder's hurmila.ini in UTF-8 after
// its mark; the couples the archive holds already stay where they are, the new ones
// follow in the file's order, after a couple a run found since the load.
void TestTransfers::importedAfterWhatIsHeld()
{
    enter(u"a"_s);
    QVERIFY(Write(u"hurmila.ini"_s, Settings(u"Matti + Maija\r\n"_s)));
    QVERIFY(Write(dir(u"hurmila.ini"_s),
                  FormatSettingsBytes({1, u"Łukasz + Anna\r\nMatti + Maija\r\nAnna + Ville\r\n"_s})));
    MainWindow window;
    window.Load();
    QVERIFY(ShowAndWait(window));
    window.state().archive99Text += u"Uusi + Pari\r\n"_s; // as a run adds it
    m_answers << dir(u"hurmila.ini"_s);
    Choose(window, window.menus().v_tuo);
    QCOMPARE(m_messages, QStringList{u"Arkistoon tuotiin 2 paria tiedostosta 'hurmila.ini'."_s});
    QCOMPARE(window.state().archive99Text, u"Matti + Maija\r\nUusi + Pari\r\nŁukasz + Anna\r\nAnna + Ville\r\n"_s);
    window.close();
    QCOMPARE(ReadSettingsRecord(QDir()).archive99Text, window.state().archive99Text);
}

void TestTransfers::badImportChangesNothing_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("a picture") << u"picture"_s << u"Tiedosto 'kuva.png' ei ole tekstitiedosto."_s;
    QTest::newRow("a folder") << u"folder"_s << u"'kansio' ei ole tiedosto, josta voisi lukea arkiston."_s;
    QTest::newRow("too large") << u"large"_s << u"Tiedosto 'suuri.txt' on liian suuri arkistoksi."_s;
    QTest::newRow("a line over the limit")
        << u"long"_s
        << u"Tiedoston 'pitkä.txt' rivi 2 on liian pitkä pariksi: nimessä voi olla enintään 32767 merkkiä."_s;
    QTest::newRow("no couples") << u"empty"_s << u"Tiedostossa 'tyhjä.txt' ei ole yhtään paria."_s;
}

// Refused with a message that says why; the archive, the window and the folder stay
// as they were (no journal is made), and there is nothing to take back.
void TestTransfers::badImportChangesNothing()
{
    QFETCH(QString, what);
    QFETCH(QString, message);
    QString path;
    if (what == u"picture") {
        path = dir(u"kuva.png"_s);
        QVERIFY(Write(path, QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)));
    } else if (what == u"folder") {
        path = dir(u"kansio"_s);
        QVERIFY(QDir().mkdir(path));
    } else if (what == u"large") {
        path = dir(u"suuri.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(SettingsFileMaxBytes + 1));
    } else if (what == u"long") {
        path = dir(u"pitkä.txt"_s);
        QVERIFY(Write(path, "Uusi + Pari\r\n" + QByteArray(2 * 32767 + 4, 'a') + "\r\n"));
    } else {
        path = dir(u"tyhjä.txt"_s);
        QVERIFY(Write(path, "\r\n"));
    }
    enter(u"a"_s);
    QVERIFY(Write(u"hurmila.ini"_s, Settings(u"Matti + Maija\r\n"_s)));
    MainWindow window;
    window.Load();
    QVERIFY(ShowAndWait(window));
    const QStringList before = QDir().entryList(QDir::Files);
    m_answers << path;
    Choose(window, window.menus().v_tuo);
    QCOMPARE(m_messages, QStringList{message});
    QCOMPARE(window.state().archive99Text, u"Matti + Maija\r\n"_s);
    CouplesWindow *couples = LoadedCouplesWindow();
    QVERIFY(couples);
    QCOMPARE(couples->findChild<ArchiveSurface *>(u"Picture2"_s)->lines(), QStringList{u"Matti + Maija"_s});
    QVERIFY(!couples->findChild<QAction *>(u"v_kumoa"_s)->isEnabled());
    QCOMPARE(QDir().entryList(QDir::Files), before);
}

// The settings files are never written with an export or the results, whatever the
// dialog was told; a cancelled dialog writes nothing either.
void TestTransfers::settingsFileNeverWritten()
{
    enter(u"a"_s);
    const QByteArray settings = Settings(u"Matti + Maija\r\n"_s);
    QVERIFY(Write(u"hurmila.ini"_s, settings));
    MainWindow window;
    window.Load();
    QVERIFY(ShowAndWait(window));
    window.controls().laatikko1->setPlainText(u"Matti"_s);
    window.controls().laatikko2->setPlainText(u"Maija"_s);
    QTest::mouseClick(window.controls().Command1, Qt::LeftButton);
    for (QAction *action : {window.menus().v_vie, window.menus().v_tallenna}) {
        m_answers << QDir().absoluteFilePath(u"hurmila.ini"_s);
        Choose(window, action);
        QCOMPARE(m_messages, QStringList{u"Tiedosto 'hurmila.ini' on Hurmilan asetustiedosto: valitse toinen nimi."_s});
        m_messages.clear();
        QCOMPARE(Bytes(u"hurmila.ini"_s), settings);
        Choose(window, action); // cancelled
        QVERIFY(m_messages.isEmpty());
    }
    QCOMPARE(QDir().entryList(QDir::Files), QStringList{u"hurmila.ini"_s});
}

// After a run of 181 names in each group (32 761 pairs, too many for the box), the
// results saved are byte for byte the results file the run wrote; saved again after
// the results file was changed, still the run's list. Before a run, and after
// "&Tyhjennä", there is nothing to save.
void TestTransfers::resultsAsTheResultsFile()
{
    enter(u"a"_s);
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    const auto saveEnabled = [&] {
        emit window.menus().v_ohje->aboutToShow();
        return window.menus().v_tallenna->isEnabled();
    };
    QVERIFY(!saveEnabled());
    QStringList a, b;
    for (int i = 1; i <= 181; ++i) {
        a << u"Päivi %1"_s.arg(i);
        b << u"Olli %1"_s.arg(i);
    }
    c.laatikko1->setPlainText(a.join(u'\n'));
    c.laatikko2->setPlainText(b.join(u'\n'));
    QTest::mouseClick(c.Command1, Qt::LeftButton);
    QCOMPARE(m_messages, QStringList{u"Tulosista tallennettu nimellä 'tulokset.txt'"_s});
    const QByteArray written = Bytes(u"tulokset.txt"_s);
    QVERIFY(written.size() > 64000);
    QVERIFY(saveEnabled());
    QVERIFY(Write(u"tulokset.txt"_s, "muutettu"));

    m_answers << dir(u"tallennettu.txt"_s);
    Choose(window, window.menus().v_tallenna);
    QCOMPARE(m_dialogsAsked, QStringList{u"save: Tallenna tulokset, tulokset.txt"_s});
    QCOMPARE(Bytes(dir(u"tallennettu.txt"_s)), written);

    QTest::mouseClick(c.Command2, Qt::LeftButton);
    QVERIFY(!saveEnabled());
    Choose(window, window.menus().v_tallenna);
    QCOMPARE(m_dialogsAsked.size(), 1);
}

void TestTransfers::resultsOfASmallRun_data()
{
    QTest::addColumn<QString>("groupA");
    QTest::newRow("Windows-1252") << u"Matti\nPäivi"_s;
    QTest::newRow("UTF-8 after the mark") << u"Matti\nŁukasz"_s;
}

// A list short enough for its box is saved as the results file would have held it:
// the box's lines with CR LF, an empty line, in the results file's encoding.
void TestTransfers::resultsOfASmallRun()
{
    QFETCH(QString, groupA);
    enter(u"a"_s);
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    c.laatikko1->setPlainText(groupA);
    c.laatikko2->setPlainText(u"Maija\nVille"_s);
    QTest::mouseClick(c.Command1, Qt::LeftButton);
    QVERIFY(!QFile::exists(u"tulokset.txt"_s));
    m_answers << dir(u"tulokset.txt"_s);
    Choose(window, window.menus().v_tallenna);
    QCOMPARE(Bytes(dir(u"tulokset.txt"_s)), EncodeFileText({ToCrLf(c.txttulokset->toPlainText()), CrLf}));
}

// The result boxes' own menus hold the save below their standard entries.
void TestTransfers::resultsFromTheBoxMenu()
{
    enter(u"a"_s);
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    c.laatikko1->setPlainText(u"Matti"_s);
    c.laatikko2->setPlainText(u"Maija"_s);
    QTest::mouseClick(c.Command1, Qt::LeftButton);
    for (QPlainTextEdit *box : {c.txttulokset, c.txttop10}) {
        QStringList seen;
        QTimer::singleShot(50, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *action : menu->actions()) {
                seen << action->text();
                if (action == window.menus().v_tallenna)
                    action->trigger();
            }
            menu->close();
        });
        m_answers << dir(u"%1.txt"_s.arg(box->objectName()));
        emit box->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(seen.value(seen.size() - 1), u"T&allenna tulokset…"_s);
        // Each entry's access key is its own, beside Qt's entries too.
        QSet<QChar> keys;
        for (const QString &text : std::as_const(seen)) {
            const qsizetype amp = text.indexOf(u'&');
            if (amp < 0)
                continue;
            const QChar key = text[amp + 1].toLower();
            QVERIFY2(!keys.contains(key), qPrintable(seen.join(u" | "_s)));
            keys << key;
        }
        QCOMPARE(Bytes(dir(u"%1.txt"_s.arg(box->objectName()))), "1. Matti + Maija = 00\r\n\r\n");
    }
}

// F1 opens the guide in a window of its own, once however often asked; the About
// box names the version as --version prints it.
void TestTransfers::guideAndAbout()
{
    enter(u"a"_s);
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.windowHandle(), Qt::Key_F1);
    QTest::keyClick(window.windowHandle(), Qt::Key_F1);
    QWidgetList guides;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == u"ohjeikkuna"_s && top->isVisible())
            guides << top;
    }
    QCOMPARE(guides.size(), 1);
    QCOMPARE(guides.first()->windowTitle(), u"Hurmila – käyttöohje"_s);
    const QString guide = guides.first()->findChild<QTextEdit *>(u"ohjeteksti"_s)->toPlainText();
    QVERIFY(guide.contains(u"Alkuylläri!"_s));
    QVERIFY(guide.contains(QDir::toNativeSeparators(QDir::currentPath())));
    guides.first()->close();

    window.menus().v_tietoja->trigger();
    auto *about = window.findChild<QDialog *>(u"tietoja"_s);
    QVERIFY(about && about->isVisible());
    QCOMPARE(about->findChild<QLabel *>(u"versio"_s)->text(), u"hurmila " HURMILA_VERSION ""_s);
    const QString licences = about->findChild<QPlainTextEdit *>(u"lisenssit"_s)->toPlainText();
    QVERIFY(licences.contains(u"MIT License"_s));
    QVERIFY(licences.contains(u"SIL Open Font License 1.1"_s));
    about->close();
}

// Ctrl+Q closes the window as "&Pois" does: the unload saves the settings.
void TestTransfers::ctrlQQuitsAsPois()
{
    enter(u"a"_s);
    MainWindow window;
    window.Load();
    QVERIFY(ShowAndWait(window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy unloaded(&window, &MainWindow::unloaded);
    QSignalSpy pois(window.controls().v_pois, &QAction::triggered);
    QTest::keyClick(window.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(pois.count(), 1);
    QCOMPARE(unloaded.count(), 1);
    QVERIFY(!window.isVisible());
    QVERIFY(QFile::exists(u"hurmila.ini"_s));
}

QTEST_MAIN(TestTransfers)
#include "tst_transfers.moc"
