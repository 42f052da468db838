// The pair run through the real main window: the run button, the boxes and captions
// it writes, an abort click and a close arriving through the window's events, the
// results file with the editor and the message box hooked, and the refusal of a box
// with too many lines. The run's logic itself is covered with a scripted fake.
#include "form1testing.h"

#include "ui/couples/coupleswindow.h"
#include "ui/mainwindow/mainwindowsurface.h"
#include "ui/platform/messagebox.h"
#include "ui/platform/texteditor.h"
#include "ui/widgets/statusstrip.h"
#include "ui/widgets/textbox.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace Form1Testing;

// The files the editor's start was given, as URLs; the start itself is hooked, so
// that no editor starts.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;
    std::function<void(const QUrl &)> onOpen;

public slots:
    void open(const QUrl &url)
    {
        urls << url;
        if (onOpen)
            onOpen(url);
    }
};

class TestPairRunWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void smallRun();
    void selfPairsAndUncomputable();
    void clickDuringRunAborts();
    void noRemovalDuringRun();
    void closeDuringRun_data();
    void closeDuringRun();
    void longListGoesToFile();
#if !defined(Q_OS_WIN) && !defined(Q_OS_WASM)
    void failingOpenerIsTold_data();
    void failingOpenerIsTold();
#endif
    void uncomputableListOfLongNames_data();
    void uncomputableListOfLongNames();
    void tooManyLinesChangesNothing();
    void typedCharactersReachTheRun();
    void boxTextRoundTrip_data();
    void boxTextRoundTrip();

private:
    // Presses Command1 with the mouse; returns when the run has ended.
    static void ClickRun(MainWindow &window)
    {
        QTest::mouseClick(window.controls().Command1, Qt::LeftButton);
    }
    // Runs `step` at every letEventsRun of the next run (a zero timer fires whenever
    // the run lets the events run) until it returns true.
    void duringRun(const std::function<bool()> &step);

    UrlCatcher m_urls;
    QStringList m_editorStarts; // each start as "program arguments..."
    QStringList m_messages;
    QList<QWidget *> m_messageParents;
    std::function<void(const QString &)> m_onMessage;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    std::unique_ptr<QTimer> m_timer;
};

namespace {

// "Etu<n> Sukunimi" lines for a name box, "\n" between them as the box holds them.
QString NameBox(const QString &stem, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << stem + QString::number(i);
    return names.join(u'\n');
}

// A run long enough to be clicked or closed in the middle of, and whose full list
// (over 64000 characters) goes to the file: pairing mode B with LongGroup names in
// each group.
constexpr int LongGroup = 40;
void FillLongRun(const Form1Controls &c)
{
    c.Option2->click();
    c.laatikko1->setPlainText(NameBox(u"Ville Virtanen"_s, LongGroup));
    c.laatikko2->setPlainText(NameBox(u"Maija Mattila"_s, LongGroup));
}

// Types a text one key at a time, each key giving its character, as a keyboard
// that has those keys does (Latin-1 keys share their character's number).
void Type(QWidget *widget, const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
}

} // namespace

void TestPairRunWindow::initTestCase()
{
    // The runs here let the window's events run before every pair, so that a test can
    // act at a given pair; left alone, a run this short would let them run only at its
    // first pair.
    SetRunEventIntervalNs(0);
    SetEditorStartHook([this](const QString &program, const QStringList &arguments) {
        // Noted as the desktop's opening too, so that every test counts the editor's
        // starts the same way on both systems.
        m_editorStarts << (QStringList{program} + arguments).join(u' ');
        m_urls.open(QUrl::fromLocalFile(QFileInfo(arguments.value(0)).absoluteFilePath()));
        return true;
    });
    SetMessageBoxHook([this](const QString &text, QWidget *parent) {
        m_messages << text;
        m_messageParents << parent;
        if (m_onMessage)
            m_onMessage(text);
    });
}

void TestPairRunWindow::cleanupTestCase()
{
    SetMessageBoxHook(nullptr);
    SetEditorStartHook(nullptr);
}

void TestPairRunWindow::init()
{
    m_urls.urls.clear();
    m_urls.onOpen = nullptr;
    m_editorStarts.clear();
    m_messages.clear();
    m_messageParents.clear();
    m_onMessage = nullptr;
    m_previousDir = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestPairRunWindow::cleanup()
{
    m_timer.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void TestPairRunWindow::duringRun(const std::function<bool()> &step)
{
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(0);
    connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this, step] {
        if (step())
            m_timer->stop();
    });
    m_timer->start();
}

// Group A with group B; the boxes show "\n" where the run's texts have CR LF. The
// status line while the run is in progress depends on whether ResetResults found text
// in the result boxes: emptying an empty box changes nothing, emptying a full one
// runs its change handler.
void TestPairRunWindow::smallRun()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    c.Option2->click();
    c.laatikko1->setPlainText(u"Matti"_s);
    c.laatikko2->setPlainText(u"Maija\nVille"_s);
    c.txtavain->setText(u"  "_s);

    QStringList seenDuringRun; // caption and status line, at the first events of each run
    auto watch = [&] {
        duringRun([&] {
            seenDuringRun << c.Command1->text() + u" | "_s + c.Label7->text();
            return true;
        });
    };

    for (int run = 0; run < 2; ++run) {
        watch();
        ClickRun(window);

        QCOMPARE(c.txtavain->text(), u"LOVES"_s);
        QCOMPARE(c.txttop10->toPlainText(), u"1. Matti + Ville = 66\n2. Matti + Maija = 00\n"_s);
        QCOMPARE(c.txtbot10->toPlainText(), u"2. Matti + Maija = 00\n1. Matti + Ville = 66\n"_s);
        QCOMPARE(c.txttulokset->toPlainText(), u"1. Matti + Ville = 66\n2. Matti + Maija = 00\n"_s);
        QCOMPARE(c.txtpaattymattomat->toPlainText(), QString());
        QCOMPARE(c.Label8->text(), u"1 henkilö(ä), 2 pari(a), 0 99%-tulos(ta), 0 laskukelvoton(ta)"_s);
        QCOMPARE(c.Label10->text(), u"100%"_s);
        QCOMPARE(c.Picture1->barWidth(), 0.01);
        QVERIFY(c.Shape1->isVisible());
        QCOMPARE(c.Shape1->width(), 1);
        QCOMPARE(c.Command1->text(), u"&Laske!"_s);
        QCOMPARE(c.Label7->text(), u"Hurmila!"_s);
        QVERIFY(!window.runInProgress());
        QVERIFY(m_messages.isEmpty());
        QVERIFY(m_urls.urls.isEmpty());
    }
    QCOMPARE(seenDuringRun, (QStringList{u"&Keskeytä | Odota hetki..."_s, u"&Keskeytä | Hurmila!"_s}));
}

// Mode A reads the real Check1, and the uncomputable pairs (every pair with a
// one-letter keyword) reach txtpäättymättömät in lower case.
void TestPairRunWindow::selfPairsAndUncomputable()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    c.Option1->click();
    c.Check1->setChecked(true);
    c.laatikko1->setPlainText(u"Aino\nEero"_s);
    c.txtavain->setText(u"Q"_s);

    ClickRun(window);

    QCOMPARE(c.txtpaattymattomat->toPlainText(), u"aino + aino\naino + eero\neero + eero\n"_s);
    QCOMPARE(c.Label8->text(), u"2 henkilö(ä), 3 pari(a), 0 99%-tulos(ta), 3 laskukelvoton(ta)"_s);
}

// A click posted to the event queue during the run is taken at the next letEventsRun,
// and the run stops right there: the output phase shows exactly the pairs computed
// before that.
void TestPairRunWindow::clickDuringRunAborts()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    FillLongRun(c);

    int pairsAtClick = -1;
    connect(c.Command1, &QPushButton::clicked, &window, [&] {
        if (window.runInProgress())
            pairsAtClick = window.state().pairCount;
    });
    duringRun([&] {
        if (window.state().pairCount < 100)
            return false;
        const QPointF centre = QRectF(c.Command1->rect()).center();
        const QPointF global = c.Command1->mapToGlobal(centre);
        QCoreApplication::postEvent(
            c.Command1,
            new QMouseEvent(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            c.Command1,
            new QMouseEvent(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        return true;
    });

    ClickRun(window);

    QVERIFY(pairsAtClick >= 100);
    QVERIFY(pairsAtClick < LongGroup * LongGroup);
    QCOMPARE(window.state().pairCount, pairsAtClick);
    QCOMPARE(c.txttulokset->toPlainText().count(u'\n'), pairsAtClick);
    const int namesDone = pairsAtClick / LongGroup;
    QCOMPARE(c.Label8->text(),
             QString::number(namesDone) + u" henkilö(ä), "_s + QString::number(namesDone * LongGroup)
                 + u" pari(a), 0 99%-tulos(ta), 0 laskukelvoton(ta)"_s);
    QCOMPARE(c.Command1->text(), u"&Laske!"_s);
    QCOMPARE(c.Label7->text(), u"Hurmila!"_s);
    QVERIFY(!window.runInProgress());

    // The next click starts a whole new run.
    ClickRun(window);
    QCOMPARE(window.state().pairCount, LongGroup * LongGroup);
}

// The 99% window opened during a run removes nothing until the run has ended: the
// run searches the archive as it was at its start. Then it removes from the main
// window's archive.
void TestPairRunWindow::noRemovalDuringRun()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    window.state().archive99Text = u"a + b\r\nc + d\r\n"_s;
    FillLongRun(c);
    QStringList asked;
    SetQuestionBoxHook([&](const QString &text, QWidget *) {
        asked << text;
        return true;
    });
    const auto pressDelete = [] {
        CouplesWindow *couples = LoadedCouplesWindow();
        auto *list = couples->findChild<ArchiveSurface *>(u"Picture2"_s);
        list->selectRows({0}, 0);
        QTest::keyClick(list, Qt::Key_Delete);
    };
    bool tried = false;
    duringRun([&] {
        if (window.state().pairCount < 100)
            return false;
        c.v_puluset->trigger();
        pressDelete();
        tried = true;
        return true;
    });
    ClickRun(window);
    QVERIFY(tried);
    QCOMPARE(asked, QStringList{});
    QVERIFY(window.state().archive99Text.startsWith(u"a + b\r\nc + d\r\n"_s));

    pressDelete();
    QCOMPARE(asked, QStringList{u"Poistetaanko pari 'a + b' arkistosta?"_s});
    QVERIFY(window.state().archive99Text.startsWith(u"c + d\r\n"_s));
    SetQuestionBoxHook({});
    LoadedCouplesWindow()->close();
    QTRY_VERIFY(!LoadedCouplesWindow());
}

void TestPairRunWindow::closeDuringRun_data()
{
    QTest::addColumn<bool>("throughMenu");
    QTest::newRow("&Pois") << true;
    QTest::newRow("close box") << false;
}

// Closing during a run ends the run as an abort does; the output phase finishes and
// only then does the window unload, once, and close.
void TestPairRunWindow::closeDuringRun()
{
    QFETCH(bool, throughMenu);

    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    FillLongRun(c);

    QSignalSpy unloaded(&window, &MainWindow::unloaded);
    int pairsAtClose = -1;
    bool stillOpenAfterClose = false;
    QString listAtUnload;
    double barAtUnload = -1;
    bool runningAtUnload = true;
    connect(&window, &MainWindow::unloaded, &window, [&] {
        listAtUnload = c.txttulokset->toPlainText();
        barAtUnload = c.Picture1->barWidth();
        runningAtUnload = window.runInProgress();
    });
    duringRun([&] {
        if (window.state().pairCount < 100)
            return false;
        pairsAtClose = window.state().pairCount;
        if (throughMenu)
            c.v_pois->trigger();
        else
            window.close();
        stillOpenAfterClose = window.isVisible() && unloaded.isEmpty();
        return true;
    });

    ClickRun(window);

    QVERIFY(stillOpenAfterClose);
    QCOMPARE(unloaded.count(), 1);
    QVERIFY(!window.isVisible());
    QVERIFY(!runningAtUnload);
    QCOMPARE(barAtUnload, 0.01);
    QCOMPARE(window.state().pairCount, pairsAtClose);
    QCOMPARE(listAtUnload.count(u'\n'), pairsAtClose);
    QCOMPARE(c.Command1->text(), u"&Laske!"_s);
}

// Above 64000 characters the list goes to tulokset.txt in the working directory, the
// message box tells so, and the file is handed to the desktop by its absolute path.
void TestPairRunWindow::uncomputableListOfLongNames_data()
{
    QTest::addColumn<int>("names");    // in each box
    QTest::addColumn<bool>("inParts"); // the list is over a million characters
    QTest::newRow("in one go") << 2 << false;
    QTest::newRow("in parts") << 10 << true;
}

// Names of 10 000 characters, most of whose pairs cannot be computed: the list in
// "Ei voi laskea" is the state's text, set as one change whether it goes into its box
// at once or, over a million characters, in parts; as after any setting of a box's
// text, nothing can be undone and the cursor is at the start. A second run empties
// the box and fills it again.
void TestPairRunWindow::uncomputableListOfLongNames()
{
    QFETCH(int, names);
    QFETCH(bool, inParts);
    const QStringList stems{u"Aino Salminen "_s,    u"Eino Heikkinen "_s,    u"Väinö Huttunen "_s,
                            u"Tuula Hirvonen "_s,   u"Matti Karjalainen "_s, u"Maija Miettinen "_s,
                            u"Juhani Huttunen "_s,  u"Helena Ahonen "_s,     u"Mikko Eskola "_s,
                            u"Anna Jääskeläinen "_s};
    QStringList lines;
    for (int i = 0; i < names; ++i) {
        QString name;
        while (name.size() < 10'000)
            name += stems[i];
        lines << name.first(10'000);
    }

    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    c.Option2->click();
    c.laatikko1->setPlainText(lines.join(u'\n'));
    c.laatikko2->setPlainText(lines.join(u'\n'));
    QSignalSpy changes(c.txtpaattymattomat, &QPlainTextEdit::textChanged);

    for (int run = 1; run <= 2; ++run) {
        ClickRun(window);
        const QString expected = window.state().uncomputableText.text().replace(u"\r\n"_s, u"\n"_s);
        QVERIFY(window.state().uncomputableCount > 0);
        QCOMPARE(expected.size() > (1 << 20), inParts);
        QVERIFY(expected.startsWith(lines.front().toLower().first(20)));
        QVERIFY(BoxText(c.txtpaattymattomat) == expected); // not QCOMPARE: it would print a million characters
        QCOMPARE(changes.size(), run == 1 ? 1 : 3);
        QVERIFY(!c.txtpaattymattomat->document()->isUndoAvailable());
        QCOMPARE(c.txtpaattymattomat->textCursor().position(), 0);
        QCOMPARE(c.Label7->text(), u"Hurmila!"_s);
    }
}

void TestPairRunWindow::longListGoesToFile()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    FillLongRun(c);

    const QString path = QDir(m_dir->path()).absoluteFilePath(u"tulokset.txt"_s);
    QStringList order;
    m_onMessage = [&](const QString &) { order << (QFile::exists(path) ? u"message, file there"_s : u"message"_s); };
    m_urls.onOpen = [&](const QUrl &) { order << u"editor"_s; };

    ClickRun(window);

    QCOMPARE(m_messages, QStringList{u"Tulosista tallennettu nimellä 'tulokset.txt'"_s});
    QCOMPARE(m_messageParents, QList<QWidget *>{&window});
#ifdef Q_OS_WIN
    // Windows: the system's editor by its bare name, given the file's bare name.
    QCOMPARE(m_editorStarts, QStringList{u"notepad.exe tulokset.txt"_s});
#else
    QCOMPARE(m_editorStarts.size(), 1);
    QVERIFY(m_editorStarts.first().startsWith(u"xdg-open /"_s));
    QCOMPARE(m_urls.urls.size(), 1);
    const QUrl opened = m_urls.urls.first();
    QVERIFY(opened.isLocalFile());
    QVERIFY(QFileInfo(opened.toLocalFile()).isAbsolute());
    QCOMPARE(QFileInfo(opened.toLocalFile()).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
#endif
    QCOMPARE(order, (QStringList{u"message, file there"_s, u"editor"_s}));

    // The file is the full list, one rank line per pair from rank 1 on, and one empty
    // line; it was streamed there, not held whole.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString list = QString::fromLatin1(file.readAll());
    QVERIFY(list.size() > 64000 + 2);
    QVERIFY(list.startsWith(u"1. "_s));
    QVERIFY(list.endsWith(u"\r\n\r\n"_s));
    const int pairs = LongGroup * LongGroup;
    QStringList lines = list.split(u"\r\n"_s);
    QCOMPARE(lines.size(), pairs + 2);
    lines.resize(pairs);
    QCOMPARE(lines.first(10).join(u'\n') + u'\n', c.txttop10->toPlainText());
    QStringList bottom = lines.last(10);
    std::reverse(bottom.begin(), bottom.end());
    QCOMPARE(bottom.join(u'\n') + u'\n', c.txtbot10->toPlainText());
    for (int p = 1; p <= pairs; ++p)
        QVERIFY2(lines[p - 1].startsWith(u"%1. Ville Virtanen"_s.arg(p)), qPrintable(lines[p - 1]));
    QVERIFY(window.state().allResultsText.isEmpty());

    QCOMPARE(c.txttulokset->toPlainText(), QString());
    QCOMPARE(c.txttop10->toPlainText().count(u'\n'), 10);
    QCOMPARE(c.Picture1->barWidth(), 0.01);
    QCOMPARE(c.Label7->text(), u"Hurmila!"_s);
}

#if !defined(Q_OS_WIN) && !defined(Q_OS_WASM)
void TestPairRunWindow::failingOpenerIsTold_data()
{
    QTest::addColumn<QByteArray>("opener"); // the script found as xdg-open; empty: none
    QTest::addColumn<bool>("told");
    QTest::newRow("no application for the file")
        << QByteArray("#!/bin/sh\necho \"$1\" >opened\n"
                      "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n")
        << true;
    QTest::newRow("no opener at all") << QByteArray() << true;
    QTest::newRow("opened") << QByteArray("#!/bin/sh\necho \"$1\" >opened\n") << false;
}

// The real start of the desktop's opener, xdg-open found on the PATH: when it cannot
// be started, or starts and ends in failure, the run's error 53 is shown; the file
// has been written and announced before.
void TestPairRunWindow::failingOpenerIsTold()
{
    QFETCH(QByteArray, opener);
    QFETCH(bool, told);
    const QString bin = m_dir->filePath(u"bin"_s);
    QVERIFY(QDir().mkpath(bin));
    if (!opener.isEmpty()) {
        QFile script(bin + u"/xdg-open"_s);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(opener);
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + (opener.isEmpty() ? QByteArray() : ':' + path));
    const EditorStartHook hook = SetEditorStartHook(nullptr);
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        SetEditorStartHook(hook);
    });

    MainWindow window;
    QVERIFY(ShowAndWait(window));
    FillLongRun(window.controls());
    ClickRun(window);
    QCOMPARE(m_messages.value(0), u"Tulosista tallennettu nimellä 'tulokset.txt'"_s);
    const QString error = u"Virhe laskutoimituksessa: 53"_s;
    if (!opener.isEmpty()) {
        QTRY_VERIFY(QFile::exists(u"opened"_s));
        QFile opened(u"opened"_s);
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(QFile::decodeName(opened.readAll().trimmed()), QDir::current().absoluteFilePath(u"tulokset.txt"_s));
    }
    if (told) {
        QTRY_COMPARE(m_messages, (QStringList{m_messages.value(0), error}));
        QCOMPARE(m_messageParents.last(), &window);
    } else {
        QTest::qWait(200); // the opener's end reaches the program
        QCOMPARE(m_messages.size(), 1);
    }
    QCOMPARE(window.controls().Command1->text(), u"&Laske!"_s);
}
#endif

// A name box of more than 999 lines: the message box, and nothing else changes.
void TestPairRunWindow::tooManyLinesChangesNothing()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    c.Option2->click();
    c.laatikko1->setPlainText(u"Matti"_s);
    c.laatikko2->setPlainText(u"Maija\nVille"_s);
    ClickRun(window);
    const QString top = c.txttop10->toPlainText();
    const QString bottom = c.txtbot10->toPlainText();
    const QString all = c.txttulokset->toPlainText();
    const QString counters = c.Label8->text();
    QVERIFY(!top.isEmpty());

    const QString tooMany = u"n\n"_s.repeated(1000);
    c.laatikko2->setPlainText(tooMany);
    c.txtavain->setText(u"  "_s); // a blank keyword stays blank
    ClickRun(window);

    QCOMPARE(m_messages, QStringList{u"Liikaa nimiä: yhdessä laatikossa voi olla enintään 999 riviä."_s});
    QCOMPARE(c.laatikko1->toPlainText(), u"Matti"_s);
    QCOMPARE(c.laatikko2->toPlainText(), tooMany);
    QCOMPARE(c.txttop10->toPlainText(), top);
    QCOMPARE(c.txtbot10->toPlainText(), bottom);
    QCOMPARE(c.txttulokset->toPlainText(), all);
    QCOMPARE(c.Label8->text(), counters);
    QCOMPARE(c.txtavain->text(), u"  "_s);
    QCOMPARE(c.Command1->text(), u"&Laske!"_s);
    QCOMPARE(c.Label7->text(), u"Hurmila!"_s);
    QVERIFY(!window.runInProgress());
}

// What is typed reaches the names unchanged, a no-break space included (a leading one
// on the first line is no space and stays), and Shift+Enter starts a new name: from
// the keyboard to the result boxes and the bytes of tulokset.txt.
void TestPairRunWindow::typedCharactersReachTheRun()
{
    MainWindow window;
    QVERIFY(ShowAndWait(window));
    const Form1Controls &c = window.controls();
    c.Option2->click();
    c.txtavain->setText(u"L O"_s);
    c.laatikko1->setFocus();
    Type(c.laatikko1, u"\u00A0Matti\u00A0Meikäläinen"_s);
    QTest::keyClick(c.laatikko1, Qt::Key_Return, Qt::ShiftModifier);
    Type(c.laatikko1, u"Pekka\u00A0Virtanen"_s);
    // Enough names in group B for the list to go to the file; Maija, the last of the
    // pairs that tie at 10, ranks first.
    c.laatikko2->setPlainText(NameBox(u"Nimi"_s, 998) + u"\nMaija"_s);

    ClickRun(window);

    QCOMPARE(window.state().groupCount[1], qint16(2));
    QCOMPARE(window.state().namesA[1], u"\u00A0Matti\u00A0Meikäläinen"_s);
    QCOMPARE(window.state().namesA[2], u"Pekka\u00A0Virtanen"_s);
    // L once, no space, no O: "100", folded to 10 (a space would have made it 21).
    const QString line = u"1. \u00A0Matti\u00A0Meikäläinen + Maija = 10"_s;
    QCOMPARE(BoxText(c.txttop10).section(u'\n', 0, 0), line);
    QCOMPARE(m_urls.urls.size(), 1);
    QFile file(u"tulokset.txt"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("1. \xA0Matti\xA0Meik\xE4l\xE4inen + Maija = 10\r\n"));
}

void TestPairRunWindow::boxTextRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("no-break spaces") << u"\u00A0Matti\u00A0Meikäläinen\nMaija\u00A0"_s;
    QTest::newRow("spaces, tabs, empty lines") << u"  Matti  \n\n\tMaija\n"_s;
    QTest::newRow("only a line break") << u"\n"_s;
    QTest::newRow("empty") << QString();
}

// Setting a box's text and reading it back gives the same characters.
void TestPairRunWindow::boxTextRoundTrip()
{
    QFETCH(QString, text);
    MainWindow window;
    SetBoxText(window.controls().laatikko1, text);
    QCOMPARE(BoxText(window.controls().laatikko1), text);
}

QTEST_MAIN(TestPairRunWindow)
#include "tst_pairrunwindow.moc"
