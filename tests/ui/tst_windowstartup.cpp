// The main window's load and unload on the real window: the greeting before the
// first show, the settings file kept across a restart, the greeting's menu item, a
// settings file that cannot be written, the centring, "&Puluset...", and the busy
// cursor while another window's save holds the lock.
#include "startup/datafolder.h"
#include "storage/couplejournal.h"
#include "storage/filelock.h"
#include "support/filebytes.h"
#include "ui/couples/coupleswindow.h"
#include "ui/design/fonts.h"
#include "ui/design/windowcentering.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/savewait.h"
#include "ui/platform/inputbox.h"
#include "ui/platform/messagebox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct InputBoxCall
{
    QString prompt;
    QString title;
    QWidget *parent = nullptr;
    bool parentVisible = false;
    QSize parentSize;
};

QStringList ArchiveShownInForm2()
{
    CouplesWindow *form2 = LoadedCouplesWindow();
    auto *surface = form2 ? form2->findChild<ArchiveSurface *>(u"Picture2"_s) : nullptr;
    return surface ? surface->lines() : QStringList{u"(no Form2)"_s};
}

} // namespace

class TestWindowStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { RegisterFontSubstitutes(); }
    void init();
    void cleanup();

    void centeredTopLeft_data();
    void centeredTopLeft();
    void freshStartGreets();
    void greetingOff_data();
    void greetingOff();
    void archiveSurvivesRestart();
    void largeSettings_data();
    void largeSettings();
    void greetingMenuWritesOnlyAtClose();
    void unwritableSettings_data();
    void unwritableSettings();
    void pulusetTwiceOpensOneWindow();
    void twoWindowsOneFolder_data();
    void twoWindowsOneFolder();
    void dataFolderKeepsTheFiles();
    void closeWaitsWithBusyCursor_data();
    void closeWaitsWithBusyCursor();
    void givingUpTheWaitKeepsTheWindow();
    void greetingCoupleKeptUnderItsBox();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCurrent;
    QString m_answer; // what the input box answers
    QList<InputBoxCall> m_inputBoxCalls;
    QStringList m_messages;
};

void TestWindowStartup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));

    m_answer.clear();
    m_inputBoxCalls.clear();
    m_messages.clear();
    SetInputBoxHook([this](const QString &prompt, const QString &title, QWidget *parent) {
        m_inputBoxCalls.append(
            {prompt, title, parent, parent && parent->isVisible(), parent ? parent->size() : QSize()});
        return m_answer;
    });
    SetMessageBoxHook([this](const QString &text, QWidget *) { m_messages.append(text); });
}

void TestWindowStartup::cleanup()
{
    if (CouplesWindow *form2 = LoadedCouplesWindow())
        form2->close();
    QTRY_VERIFY(LoadedCouplesWindow() == nullptr);
    SetInputBoxHook({});
    SetMessageBoxHook({});
    QDir::setCurrent(m_oldCurrent);
    QFile::setPermissions(m_dir->filePath(u"hurmila.ini"_s), QFile::ReadOwner | QFile::WriteOwner);
    m_dir.reset();
}

void TestWindowStartup::centeredTopLeft_data()
{
    QTest::addColumn<QSizeF>("screen");
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<QPointF>("topLeft");
    QTest::newRow("even") << QSizeF(19200, 14400) << QSizeF(9000, 6000) << QPointF(5100, 4200);
    QTest::newRow("halves are kept") << QSizeF(19200, 14400) << QSizeF(9015, 6015) << QPointF(5092.5, 4192.5);
    QTest::newRow("window larger than the screen") << QSizeF(9600, 7200) << QSizeF(10000, 8000) << QPointF(-200, -400);
}

void TestWindowStartup::centeredTopLeft()
{
    QFETCH(QSizeF, screen);
    QFETCH(QSizeF, window);
    QFETCH(QPointF, topLeft);
    QCOMPARE(CenteredTopLeft(screen, window), topLeft);
}

void TestWindowStartup::freshStartGreets()
{
    // One name in each list, so whichever list is drawn the name is known.
    QVERIFY(WriteBytes(u"hurmila1.lst"_s, "Liisa\r\n"));
    QVERIFY(WriteBytes(u"hurmila2.lst"_s, "Aino\r\n"));
    m_answer = u"Matti"_s;

    MainWindow window;
    const Form1Controls &c = window.controls();
    for (QPlainTextEdit *box : {c.laatikko1, c.laatikko2, c.txtpaattymattomat, c.txttulokset, c.txttop10, c.txtbot10})
        box->setPlainText(u"jotain"_s);
    QStringList laatikko1Texts;
    connect(c.laatikko1, &QPlainTextEdit::textChanged, this,
            [&] { laatikko1Texts.append(c.laatikko1->toPlainText()); });

    window.Load();

    QCOMPARE(m_inputBoxCalls.size(), 1);
    QCOMPARE(m_inputBoxCalls[0].prompt, u"Anna nimesi?"_s);
    QCOMPARE(m_inputBoxCalls[0].title, u"//muLoTech Hurmila! Alkuylläri!"_s);
    QCOMPARE(m_inputBoxCalls[0].parent, &window);
    QVERIFY(!m_inputBoxCalls[0].parentVisible); // before the first show

    // The pair went into laatikko1 as box text, one name a line, and out again.
    QCOMPARE(laatikko1Texts.size(), 2);
    QVERIFY2(laatikko1Texts[0] == u"Matti\nLiisa"_s || laatikko1Texts[0] == u"Matti\nAino"_s,
             qPrintable(laatikko1Texts[0]));
    const QString drawn = laatikko1Texts[0].section(u'\n', 1);

    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].contains(drawn), qPrintable(m_messages[0]));
    for (QPlainTextEdit *box : {c.laatikko1, c.laatikko2, c.txtpaattymattomat, c.txttulokset, c.txttop10, c.txtbot10})
        QVERIFY2(box->toPlainText().isEmpty(), qPrintable(box->objectName()));
    QVERIFY(c.v_alkuyllari->isChecked());
    QCOMPARE(window.state().greetingEnabled, 1);
    QVERIFY(!window.isVisible());

    // The load centred the window by its designed size, the size it is shown in.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(m_inputBoxCalls[0].parentSize, window.size());
}

void TestWindowStartup::greetingOff_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("checked");
    QTest::newRow("0") << QByteArray("0,\"\"\r\n") << false;
    QTest::newRow("2, edited by hand") << QByteArray("2,\"\"\r\n") << true;
}

void TestWindowStartup::greetingOff()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, checked);
    QVERIFY(WriteBytes(u"hurmila.ini"_s, settings));
    QVERIFY(WriteBytes(u"hurmila1.lst"_s, "Liisa\r\n"));
    QVERIFY(WriteBytes(u"hurmila2.lst"_s, "Aino\r\n"));
    m_answer = u"Matti"_s;

    MainWindow window;
    window.Load();
    QVERIFY(m_inputBoxCalls.isEmpty());
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(window.controls().v_alkuyllari->isChecked(), checked);

    // Shown, the window is centred by its outer size, frame included.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->geometry();
    const QRect outer = window.frameGeometry();
    QVERIFY2(qAbs(outer.left() - (screen.width() - outer.width()) / 2.0) <= 1,
             qPrintable(QString::number(outer.left())));
    QVERIFY2(qAbs(outer.top() - (screen.height() - outer.height()) / 2.0) <= 1,
             qPrintable(QString::number(outer.top())));
}

void TestWindowStartup::archiveSurvivesRestart()
{
    {
        MainWindow window;
        window.Load(); // the first start greets; the input box is cancelled
        QCOMPARE(m_inputBoxCalls.size(), 1);
        QVERIFY(m_messages.isEmpty());
        window.state().archive99Text += u"Romeo + Julia\r\n"_s;
        window.show();
        window.controls().v_puluset->trigger();
        QCOMPARE(ArchiveShownInForm2(), QStringList{u"Romeo + Julia"_s});

        window.controls().v_pois->trigger();
        QVERIFY(!window.isVisible());
        QCOMPARE(FileBytes(u"hurmila.ini"_s), QByteArray("1,\"Romeo + Julia\r\n\"\r\n"));
    }
    // Form2 stays open after the main window has closed and gone, and still draws.
    QPointer<CouplesWindow> form2 = LoadedCouplesWindow();
    QVERIFY(form2 && form2->isVisible());
    QVERIFY(!form2->grab().isNull());
    form2->close();
    QTRY_VERIFY(form2.isNull());

    MainWindow window;
    window.Load();
    QCOMPARE(window.state().archive99Text, u"Romeo + Julia\r\n"_s);
    window.controls().v_puluset->trigger();
    QCOMPARE(ArchiveShownInForm2(), QStringList{u"Romeo + Julia"_s});
}

void TestWindowStartup::largeSettings_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("greets");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("kept"); // a file of another form is written anew at the close
    QTest::newRow("greeting off") << QByteArray("0,\"") << false << false << true;
    QTest::newRow("greeting on") << QByteArray("1,\"") << true << true << true;
    QTest::newRow("2, edited by hand") << QByteArray(" 2 ,\"") << false << true << true;
    QTest::newRow("after a byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                           "0,\"")
                                             << false << false << true;
    QTest::newRow("no number") << QByteArray("x,\"") << true << true << false;
}

// A settings file of over a megabyte is read while the window first appears; the
// greeting, the menu, the first run and the close see it as they would have at once.
void TestWindowStartup::largeSettings()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, greets);
    QFETCH(bool, checked);
    QFETCH(bool, kept);
    QByteArray couples;
    for (int n = 0; couples.size() < 1'200'000; ++n) {
        couples += "Liisa " + QByteArray::number(n) + " + Pekka\r\n";
        if (n == 20'000)
            couples += "aaaaaaaaa + bbbbbbbbb\r\n";
    }
    const QByteArray file = head + couples + "\"\r\n";
    QVERIFY(WriteBytes(u"hurmila.ini"_s, file));
    QVERIFY(WriteBytes(u"hurmila1.lst"_s, "Liisa 7\r\n"));
    QVERIFY(WriteBytes(u"hurmila2.lst"_s, "Liisa 7\r\n"));
    m_answer = u"Pekka"_s; // "Pekka + Liisa 7" is in the archive: the greeting adds nothing

    MainWindow window;
    window.Load();
    QCOMPARE(m_inputBoxCalls.size(), greets ? 1 : 0);
    // The first run, before the first frame: the couple it finds is in the archive.
    const Form1Controls &c = window.controls();
    c.laatikko1->setPlainText(u"Aaaaaaaaa"_s);
    c.laatikko2->setPlainText(u"Bbbbbbbbb"_s);
    c.txtavain->setText(u"AB"_s);
    c.Command1->click();
    QCOMPARE(window.state().count99, 1);
    QCOMPARE(window.state().archive99Text, QString::fromLatin1(couples));
    QCOMPARE(c.v_alkuyllari->isChecked(), checked);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(c.v_alkuyllari->isChecked(), checked);

    // Nothing changed, so the close leaves a clean file as it was.
    c.v_pois->trigger();
    QVERIFY(!window.isVisible());
    QCOMPARE(FileBytes(u"hurmila.ini"_s) == file, kept);
}

void TestWindowStartup::greetingMenuWritesOnlyAtClose()
{
    const QByteArray stored("1,\"a + b\r\n\"\r\n");
    QVERIFY(WriteBytes(u"hurmila.ini"_s, stored));

    MainWindow window;
    window.Load();
    QAction *item = window.controls().v_alkuyllari;
    QVERIFY(item->isChecked());

    // The item as the menu uses it: Qt flips the mark, then the handler runs.
    for (const bool expected : {false, true, false}) {
        item->trigger();
        QCOMPARE(item->isChecked(), expected);
        QCOMPARE(window.state().greetingEnabled, expected ? 1 : 0);
        QCOMPARE(FileBytes(u"hurmila.ini"_s), stored);
    }

    window.close();
    QCOMPARE(FileBytes(u"hurmila.ini"_s), QByteArray("0,\"a + b\r\n\"\r\n"));
    QVERIFY(m_messages.isEmpty());
}

void TestWindowStartup::unwritableSettings_data()
{
    QTest::addColumn<bool>("asDirectory");
    QTest::newRow("read-only file") << false;
    QTest::newRow("directory of that name") << true;
}

void TestWindowStartup::unwritableSettings()
{
    QFETCH(bool, asDirectory);
    const QByteArray stored("0,\"a + b\r\n\"\r\n");
    if (asDirectory) {
        QVERIFY(QDir().mkdir(u"hurmila.ini"_s));
    } else {
        QVERIFY(WriteBytes(u"hurmila.ini"_s, stored));
        QVERIFY(QFile::setPermissions(u"hurmila.ini"_s, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }

    MainWindow window;
    window.Load();
    window.state().archive99Text += u"c + d\r\n"_s;
    window.show();
    QSignalSpy unloaded(&window, &MainWindow::unloaded);
    window.close();

    QCOMPARE(m_messages, QStringList{u"Asetuksia ei voitu tallentaa tiedostoon 'hurmila.ini'."_s});
    QCOMPARE(unloaded.count(), 1);
    QVERIFY(!window.isVisible()); // the close goes on all the same
    if (asDirectory)
        QVERIFY(QFileInfo(u"hurmila.ini"_s).isDir());
    else
        QCOMPARE(FileBytes(u"hurmila.ini"_s), stored);
}

void TestWindowStartup::pulusetTwiceOpensOneWindow()
{
    QVERIFY(WriteBytes(u"hurmila.ini"_s, "0,\"a + b\r\n\"\r\n"));
    MainWindow window;
    window.Load();
    window.show();

    window.controls().v_puluset->trigger();
    QPointer<CouplesWindow> first = LoadedCouplesWindow();
    QVERIFY(first && first->isVisible());
    window.state().archive99Text += u"c + d\r\n"_s;
    window.controls().v_puluset->trigger();

    QCOMPARE(LoadedCouplesWindow(), first.data());
    int form2Count = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        form2Count += qobject_cast<CouplesWindow *>(top) != nullptr;
    QCOMPARE(form2Count, 1);
    QCOMPARE(ArchiveShownInForm2(), QStringList{u"a + b"_s}); // loaded once, not refreshed
}

void TestWindowStartup::twoWindowsOneFolder_data()
{
    QTest::addColumn<bool>("firstClosesFirst");
    QTest::newRow("first closes first") << true;
    QTest::newRow("second closes first") << false;
}

// Two windows started in one folder: each close keeps what the other one saved.
void TestWindowStartup::twoWindowsOneFolder()
{
    QFETCH(bool, firstClosesFirst);
    QVERIFY(WriteBytes(u"hurmila.ini"_s, "0,\"a + b\r\n\"\r\n"));
    MainWindow first;
    MainWindow second;
    first.Load();
    second.Load();
    first.show();
    second.show();
    first.state().archive99Text += u"Matti + Maija\r\n"_s;
    first.controls().v_alkuyllari->trigger(); // the first window switches the greeting on
    second.state().archive99Text += u"pekka + liisa\r\n"_s;

    (firstClosesFirst ? first : second).close();
    (firstClosesFirst ? second : first).close();

    QVERIFY(m_messages.isEmpty());
    QCOMPARE(FileBytes(u"hurmila.ini"_s),
             firstClosesFirst ? QByteArray("0,\"a + b\r\nMatti + Maija\r\npekka + liisa\r\n\"\r\n")
                              : QByteArray("1,\"a + b\r\npekka + liisa\r\nMatti + Maija\r\n\"\r\n"));
}

// The start of --data-folder from a folder of the launcher's choice: the window reads
// the couples the home folder's file held, and its close keeps them and the new one
// in the data folder; the launcher's folder and the home folder's file stay as they
// were.
void TestWindowStartup::dataFolderKeepsTheFiles()
{
    const QString launcherFolder = QDir::currentPath();
    const QString home = m_dir->filePath(u"home"_s);
    const QString data = m_dir->filePath(u"xdg/hurmila"_s);
    QVERIFY(QDir().mkpath(home));
    const QByteArray homeRecord("0,\"Matti + Maija\r\n\"\r\n");
    QVERIFY(WriteBytes(home + u"/hurmila.ini"_s, homeRecord));

    QCOMPARE(EnterDataFolder(data, home), QStringList());
    {
        MainWindow window;
        window.Load();
        QCOMPARE(window.state().archive99Text, u"Matti + Maija\r\n"_s);
        window.state().archive99Text += u"Romeo + Julia\r\n"_s; // a 99 of this session
        window.show();
        window.controls().v_pois->trigger();
        QVERIFY(!window.isVisible());
    }
    QCOMPARE(FileBytes(data + u"/hurmila.ini"_s), QByteArray("0,\"Matti + Maija\r\nRomeo + Julia\r\n\"\r\n"));
    QCOMPARE(FileBytes(home + u"/hurmila.ini"_s), homeRecord);
    QVERIFY(!QFileInfo::exists(launcherFolder + u"/hurmila.ini"_s));
    QVERIFY(m_messages.isEmpty());

    // The next start finds them there.
    QCOMPARE(EnterDataFolder(data, home), QStringList());
    MainWindow window;
    window.Load();
    QCOMPARE(window.state().archive99Text, u"Matti + Maija\r\nRomeo + Julia\r\n"_s);
}

void TestWindowStartup::closeWaitsWithBusyCursor_data()
{
    QTest::addColumn<bool>("held");
    QTest::newRow("another window's save holds the lock") << true;
    QTest::newRow("lock free") << false;
}

// While another window's save holds the lock, the closing window waits with the busy
// cursor, and saves (merging the other's couple) as soon as the lock is let go; with
// the lock free nothing waits.
void TestWindowStartup::closeWaitsWithBusyCursor()
{
    QFETCH(bool, held);
    QVERIFY(WriteBytes(u"hurmila.ini"_s, "0,\"a + b\r\n\"\r\n"));
    MainWindow window;
    window.Load();
    window.show();
    window.state().archive99Text += u"c + d\r\n"_s;

    // The other window: its lock, and what it saved under it.
    FileLock other;
    if (held) {
        QCOMPARE(other.tryLock(u"hurmila.ini.lock"_s, FileLock::Open::LockFile), FileLock::Attempt::Locked);
        QVERIFY(WriteBytes(u"hurmila.ini"_s, "0,\"a + b\r\nx + y\r\n\"\r\n"));
    }
    QList<int> cursorsWhileWaiting;
    connect(&window, &MainWindow::waitingForSettings, &window, [&] {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        cursorsWhileWaiting << (cursor ? int(cursor->shape()) : -1);
        other.unlockAndRemove();
    });
    window.close();

    QCOMPARE(cursorsWhileWaiting, held ? QList<int>{int(Qt::WaitCursor)} : QList<int>{});
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(FileBytes(u"hurmila.ini"_s),
             held ? QByteArray("0,\"a + b\r\nx + y\r\nc + d\r\n\"\r\n") : QByteArray("0,\"a + b\r\nc + d\r\n\"\r\n"));
    QVERIFY(!QFile::exists(u"hurmila.ini.lock"_s));
}

// A save that has waited a few seconds says that another window is saving, and its
// "Peruuta" keeps the window open: nothing is written, the couple stays in the window
// and in its journal; the next close, once the lock is free, saves it.
void TestWindowStartup::givingUpTheWaitKeepsTheWindow()
{
    QVERIFY(WriteBytes(u"hurmila.ini"_s, "0,\"a + b\r\n\"\r\n"));
    MainWindow window;
    window.Load();
    window.show();
    window.state().archive99Text += u"c + d\r\n"_s;

    FileLock lockFile;
    FileLock settingsFile;
    QCOMPARE(lockFile.tryLock(u"hurmila.ini.lock"_s, FileLock::Open::LockFile), FileLock::Attempt::Locked);
    QCOMPARE(settingsFile.tryLock(u"hurmila.ini"_s, FileLock::Open::File), FileLock::Attempt::Locked);
    QString shown;
    QTimer answer;
    answer.setInterval(50);
    connect(&answer, &QTimer::timeout, &window, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != u"tallennusOdottaa"_s)
            return;
        answer.stop();
        shown = box->text();
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    answer.start();
    QVERIFY(!window.close());

    QCOMPARE(shown, SaveWait::noticeText());
    QVERIFY(window.isVisible());
    QCOMPARE(window.state().archive99Text, u"a + b\r\nc + d\r\n"_s);
    QCOMPARE(FileBytes(u"hurmila.ini"_s), QByteArray("0,\"a + b\r\n\"\r\n"));
    const QStringList journals = QDir().entryList({u"hurmila.ini.*.journal"_s}, QDir::Files);
    QCOMPARE(journals.size(), 1);
    QCOMPARE(ReadJournal(FileBytes(journals.first())).changes.added(), QStringList{u"c + d"_s});
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(m_messages.isEmpty());

    settingsFile.unlock();
    lockFile.unlockAndRemove();
    QVERIFY(window.close());
    QCOMPARE(FileBytes(u"hurmila.ini"_s), QByteArray("0,\"a + b\r\nc + d\r\n\"\r\n"));
    QCOMPARE(QDir().entryList({u"hurmila.ini.*"_s}, QDir::Files), QStringList{});
}

// The greeting's 99% couple is in the window's journal while the verdict's box (the
// real one) waits for the user: a window ended then keeps it.
void TestWindowStartup::greetingCoupleKeptUnderItsBox()
{
    QVERIFY(WriteBytes(u"hurmila.ini"_s, "1,\"a + b\r\n\"\r\n"));
    QVERIFY(WriteBytes(u"hurmila1.lst"_s, "Kalle\r\n"));
    QVERIFY(WriteBytes(u"hurmila2.lst"_s, "Kalle\r\n"));
    m_answer = u"Ville"_s;
    SetMessageBoxHook({});
    QStringList underBox;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        for (const QString &journal : QDir().entryList({u"hurmila.ini.*.journal"_s}, QDir::Files))
            underBox << QString::fromUtf8(FileBytes(journal));
        box->accept();
    });
    answer.start();
    MainWindow window;
    window.Load();

    QCOMPARE(window.state().archive99Text, u"a + b\r\nville + kalle\r\n"_s);
    QCOMPARE(underBox.size(), 1);
    QVERIFY2(underBox.first().contains(u"ville + kalle"_s), qPrintable(underBox.first()));
}

QTEST_MAIN(TestWindowStartup)
#include "tst_windowstartup.moc"
