// The message box helper: "HURMILA!", one OK button, no icon, the text as typed; and
// the hook that stands in for it in tests. The input box, wide enough for its title.
#include "ui/platform/inputbox.h"
#include "ui/platform/messagebox.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void realBox();
    void readyBoxShownAgain();
    void hookStandsIn();
    void inputBoxShowsItsTitle();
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

// A window's ready box is the one every message over it shows, the same box each
// time with the new text; a message from inside its loop gets a box of its own.
void TestMessageBox::readyBoxShownAgain()
{
    QWidget window;
    window.show();
    PrepareMessageBox(&window);
    PrepareMessageBox(&window); // once is enough: still one box
    const QList<QMessageBox *> ready = window.findChildren<QMessageBox *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(ready.size(), 1);
    QVERIFY(!ready.front()->isVisible());

    QList<QMessageBox *> shown;
    QStringList texts;
    bool nested = false;
    // Notes the box that is up and closes it; the outer box of the nested case opens
    // the inner one first, which a timer of its own closes (a timer does not fire
    // again inside its own handler).
    const auto takeBox = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown << box;
        texts << box->text();
        QCOMPARE(box->windowTitle(), u"HURMILA!"_s);
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButton(box->buttons().front()), QMessageBox::Ok);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Ok));
        if (std::exchange(nested, false))
            ShowMessageBox(u"Sisempi"_s, &window);
        box->button(QMessageBox::Ok)->click();
    };
    QTimer closer;
    QTimer innerCloser;
    for (QTimer *timer : {&closer, &innerCloser}) {
        timer->setInterval(10);
        connect(timer, &QTimer::timeout, this, takeBox);
        timer->start();
    }
    ShowMessageBox(u"Ensimmäinen"_s, &window);
    ShowMessageBox(u"Toinen <i>teksti</i>"_s, &window);
    nested = true;
    ShowMessageBox(u"Ulompi"_s, &window);
    closer.stop();
    innerCloser.stop();

    QCOMPARE(texts, (QStringList{u"Ensimmäinen"_s, u"Toinen <i>teksti</i>"_s, u"Ulompi"_s, u"Sisempi"_s}));
    QCOMPARE(shown.mid(0, 3), (QList<QMessageBox *>{ready.front(), ready.front(), ready.front()}));
    QVERIFY(shown[3] != ready.front());
    QCOMPARE(window.findChildren<QMessageBox *>(Qt::FindDirectChildrenOnly), ready);
    QVERIFY(!ready.front()->isVisible());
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

// The greeting's input box has a short prompt and a long title: the box is wider than
// the title, in the bold face of title bars, with room beside it.
void TestMessageBox::inputBoxShowsItsTitle()
{
    const QString title = u"//muLoTech Hurmila! Alkuylläri!"_s;
    int width = 0;
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        width = box->frameGeometry().width();
        box->reject();
    });
    closer.start();
    QCOMPARE(ShowInputBox(u"Anna nimesi?"_s, title), QString());
    closer.stop();

    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    QVERIFY2(width >= metrics.horizontalAdvance(title) + 4 * metrics.height(),
             qPrintable(u"%1 px wide, the title %2 px"_s.arg(width).arg(metrics.horizontalAdvance(title))));
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
