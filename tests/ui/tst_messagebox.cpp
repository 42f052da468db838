// The message box helper: "HURMILA!", one OK button, no icon, the text as typed; and
// the hook that stands in for it in tests.
#include "ui/platform/messagebox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void realBox();
    void hookStandsIn();
};

void TestMessageBox::realBox()
{
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::Warning;
    qsizetype buttons = -1;
    bool modal = false;
    bool seen = false;

    // Close the box from inside its own event loop, once it is up.
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        icon = box->icon();
        buttons = box->buttons().size();
        modal = box->isModal();
        box->button(QMessageBox::Ok)->click();
    });
    closer.start();

    ShowMessageBox(u"Maija <b>Meikäläinen</b> & Matti"_s);
    closer.stop();

    QVERIFY(seen);
    QCOMPARE(title, u"HURMILA!"_s);
    QCOMPARE(text, u"Maija <b>Meikäläinen</b> & Matti"_s);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, 1);
    QVERIFY(modal);
}

void TestMessageBox::hookStandsIn()
{
    QStringList shown;
    const MessageBoxHook previous = SetMessageBoxHook([&](const QString &text, QWidget *) { shown << text; });
    QVERIFY(!previous);

    ShowMessageBox(u"Virhe laskutoimituksessa: 6"_s);
    ShowMessageBox(u"Toinen"_s);
    QCOMPARE(shown, (QStringList{u"Virhe laskutoimituksessa: 6"_s, u"Toinen"_s}));

    const MessageBoxHook mine = SetMessageBoxHook({});
    QVERIFY(mine);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
