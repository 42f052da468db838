// Files of names dropped or pasted onto the main window's name boxes: their lines go
// into the box, read as the greeting's list files are; text stays text.
#include "form1testing.h"

#include "ui/platform/messagebox.h"
#include "ui/widgets/textbox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;
using namespace Form1Testing;

namespace {

// A drag over the box's text area and the drop at `at`, as the window system gives
// them. Returns whether the box took the drop.
bool Drop(QPlainTextEdit *box, const QMimeData &data, QPoint at)
{
    QWidget *area = box->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    return drop.isAccepted();
}

// Files as a file manager drags or copies them: their addresses, also as text.
QMimeData *Files(const QStringList &paths)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    QStringList addresses;
    for (const QString &path : paths) {
        urls << QUrl::fromLocalFile(path);
        addresses << urls.last().toString();
    }
    data->setUrls(urls);
    data->setText(addresses.join(u'\n'));
    return data;
}

} // namespace

class TestNameBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { SetMessageBoxHook(nullptr); }
    void init();
    void cleanup();

    void droppedFileGivesItsLines_data();
    void droppedFileGivesItsLines();
    void dropBetweenLines();
    void textStaysText_data();
    void textStaysText();
    void pastedFileGivesItsLines();
    void fileThatCannotBeTaken_data();
    void fileThatCannotBeTaken();
    void tooManyLinesRefusedAtRun();

private:
    QString write(const QString &name, const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_messages;
};

void TestNameBox::initTestCase()
{
    RegisterFontSubstitutes();
    SetMessageBoxHook([this](const QString &text, QWidget *) { m_messages << text; });
}

void TestNameBox::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_messages.clear();
    m_window = std::make_unique<MainWindow>();
    QVERIFY(ShowAndWait(*m_window));
}

void TestNameBox::cleanup()
{
    m_window.reset();
    m_dir.reset();
}

QString TestNameBox::write(const QString &name, const QByteArray &bytes)
{
    QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestNameBox::droppedFileGivesItsLines_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QList<QByteArray>>("files");
    QTest::addColumn<QString>("text");
    const QString names = u"Matti Meikäläinen\nMaija Åström"_s;
    QTest::newRow("Windows-1252, CR LF") << u"laatikko1"_s
                                         << QList<QByteArray>{"Matti Meik\xE4l\xE4inen\r\nMaija \xC5str\xF6m\r\n"}
                                         << names;
    QTest::newRow("UTF-8 as an editor saves it")
        << u"laatikko2"_s << QList<QByteArray>{u"Matti Meikäläinen\nMaija Åström\n"_s.toUtf8()} << names;
    QTest::newRow("UTF-8 with its mark, no last break")
        << u"laatikko1"_s << QList<QByteArray>{"\xEF\xBB\xBF" + u"Matti Meikäläinen\r\nMaija Åström"_s.toUtf8()}
        << names;
    QTest::newRow("two files, one after the other")
        << u"laatikko2"_s << QList<QByteArray>{"Matti Meik\xE4l\xE4inen\r\n", u"Maija Åström\n"_s.toUtf8()} << names;
    QTest::newRow("empty lines stay") << u"laatikko1"_s << QList<QByteArray>{"A\r\n\r\nB\r\n"} << u"A\n\nB"_s;
}

void TestNameBox::droppedFileGivesItsLines()
{
    QFETCH(QString, box);
    QFETCH(QList<QByteArray>, files);
    QFETCH(QString, text);
    QStringList paths;
    for (const QByteArray &bytes : files)
        paths << write(u"nimet%1.txt"_s.arg(paths.size() + 1), bytes);
    auto *target = qobject_cast<QPlainTextEdit *>(Control(*m_window, box));
    const std::unique_ptr<QMimeData> data(Files(paths));
    QVERIFY(Drop(target, *data, target->viewport()->rect().center()));
    QCOMPARE(BoxText(target), text);
    QCOMPARE(m_messages, QStringList());
}

// Dropped within a line, the list's lines begin on a line of their own and the rest
// of the line follows them.
void TestNameBox::dropBetweenLines()
{
    QPlainTextEdit *box = m_window->controls().laatikko1;
    box->setPlainText(u"Eka\nToka"_s);
    const std::unique_ptr<QMimeData> data(Files({write(u"nimet.txt"_s, "Uusi\r\n")}));
    QTextCursor afterE(box->document());
    afterE.setPosition(1);
    QVERIFY(Drop(box, *data, box->cursorRect(afterE).center()));
    QCOMPARE(BoxText(box), u"E\nUusi\nka\nToka"_s);
}

void TestNameBox::textStaysText_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    QTest::newRow("text") << u"Matti\nMaija"_s << QList<QUrl>() << u"Matti\nMaija"_s;
    QTest::newRow("a file's address as text")
        << u"file:///tmp/nimet.txt"_s << QList<QUrl>() << u"file:///tmp/nimet.txt"_s;
    QTest::newRow("a web address") << u"https://example.org/nimet.txt"_s
                                   << QList<QUrl>{QUrl(u"https://example.org/nimet.txt"_s)}
                                   << u"https://example.org/nimet.txt"_s;
}

void TestNameBox::textStaysText()
{
    QFETCH(QString, plain);
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    QPlainTextEdit *box = m_window->controls().laatikko2;
    QMimeData data;
    if (!urls.isEmpty())
        data.setUrls(urls);
    data.setText(plain);
    QVERIFY(Drop(box, data, box->viewport()->rect().center()));
    QCOMPARE(BoxText(box), text);
    QCOMPARE(m_messages, QStringList());
}

// A file copied in a file manager and pasted with Ctrl+V is taken the same way.
void TestNameBox::pastedFileGivesItsLines()
{
    QPlainTextEdit *box = m_window->controls().laatikko1;
    QApplication::clipboard()->setMimeData(Files({write(u"nimet.txt"_s, "Matti\r\nMaija\r\n")}));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(BoxText(box), u"Matti\nMaija"_s);
    QApplication::clipboard()->clear();
}

void TestNameBox::fileThatCannotBeTaken_data()
{
    QTest::addColumn<QString>("name");     // made in the test's folder; "" for the folder itself
    QTest::addColumn<QByteArray>("bytes"); // its content
    QTest::addColumn<QString>("message");
    QTest::newRow("a picture") << u"kuva.png"_s << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)
                               << u"Tiedosto 'kuva.png' ei ole tekstitiedosto."_s;
    QTest::newRow("a folder") << QString() << QByteArray() << u"ei ole tiedosto, josta voisi lukea nimiä."_s;
    QTest::newRow("gone") << u"poistettu.txt"_s << QByteArray() << u"ei ole tiedosto, josta voisi lukea nimiä."_s;
}

// A file that is no list of names: a message, and the box keeps its text.
void TestNameBox::fileThatCannotBeTaken()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QString path = m_dir->path();
    if (!name.isEmpty())
        path = bytes.isEmpty() ? m_dir->filePath(name) : write(name, bytes);
    QPlainTextEdit *box = m_window->controls().laatikko1;
    box->setPlainText(u"Matti"_s);
    const std::unique_ptr<QMimeData> data(Files({write(u"hyva.txt"_s, "Maija\r\n"), path}));
    Drop(box, *data, box->viewport()->rect().center());
    QCOMPARE(BoxText(box), u"Matti"_s);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].contains(message), qPrintable(m_messages[0]));
}

// A dropped list is the box's text like any other: at "&Laske!" a box of more than
// 999 lines is refused as a typed or pasted one is.
void TestNameBox::tooManyLinesRefusedAtRun()
{
    QByteArray list;
    for (int i = 1; i <= 1000; ++i)
        list += "Nimi " + QByteArray::number(i) + "\r\n";
    const Form1Controls &c = m_window->controls();
    const std::unique_ptr<QMimeData> data(Files({write(u"nimet.txt"_s, list)}));
    QVERIFY(Drop(c.laatikko2, *data, c.laatikko2->viewport()->rect().center()));
    QCOMPARE(c.laatikko2->document()->blockCount(), 1000);
    c.laatikko1->setPlainText(u"Matti"_s);
    QTest::mouseClick(c.Command1, Qt::LeftButton);
    QCOMPARE(m_messages, QStringList{u"Liikaa nimiä: yhdessä laatikossa voi olla enintään 999 riviä."_s});
    QCOMPARE(BoxText(c.txttop10), QString());
}

QTEST_MAIN(TestNameBox)

#include "tst_namebox.moc"
