// Qt's own texts in Finnish whatever the locale: the greeting's input box and a text
// box's context menu; the program's own texts stay as they are.
#include "storage/settings.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/savewait.h"
#include "ui/platform/inputbox.h"
#include "ui/platform/messagebox.h"
#include "ui/platform/qttranslation.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The texts of a context menu's items, without separators.
QStringList ItemTexts(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions()) {
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    }
    return texts;
}

// The texts of the buttons of the box that `show` opens; the box is then closed.
QStringList ButtonsOfBox(const std::function<void()> &show)
{
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>())
            buttons << button->text();
        box->close();
    });
    show();
    return buttons;
}

} // namespace

class TestQtTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inputBoxButtons();
    void questionBoxButtons();
    void saveWaitButton();
    void contextMenus();
    void programsOwnTextsStay();
};

void TestQtTranslation::initTestCase()
{
    // An English locale, so that nothing but the installed translation makes the
    // texts Finnish.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(InstallQtTranslation());
}

// The real input box of the greeting, answered by the test: "OK" and "Peruuta".
void TestQtTranslation::inputBoxButtons()
{
    QStringList buttons;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons())
            buttons << button->text().remove(u'&');
        dialog->reject();
    });
    QCOMPARE(ShowInputBox(u"Anna nimesi?"_s, u"//muLoTech Hurmila! Alkuylläri!"_s), QString());
    buttons.sort();
    QCOMPARE(buttons, (QStringList{u"OK"_s, u"Peruuta"_s}));
}

// The question box's buttons are Qt's Yes and No in Finnish.
void TestQtTranslation::questionBoxButtons()
{
    bool answer = true;
    QStringList buttons = ButtonsOfBox([&] { answer = AskYesNo(u"Poistetaanko?"_s); });
    QVERIFY(!answer); // closed: no
    buttons.sort();
    QCOMPARE(buttons, (QStringList{u"&Ei"_s, u"&Kyllä"_s}));
}

// The box of a save that waits for another window says "Peruuta", as the greeting's
// input box does, not the translation's "Peru".
void TestQtTranslation::saveWaitButton()
{
    QWidget window;
    SaveWait wait(&window);
    wait.keepWaiting(LockNoticeMs);
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    QVERIFY(box);
    QStringList buttons;
    for (QAbstractButton *button : box->buttons())
        buttons << button->text();
    QCOMPARE(buttons, QStringList{u"Peruuta"_s});
}

void TestQtTranslation::contextMenus()
{
    MainWindow window;
    const std::unique_ptr<QMenu> keywordMenu(window.controls().txtavain->createStandardContextMenu());
    const std::unique_ptr<QMenu> listMenu(window.controls().laatikko1->createStandardContextMenu());
    for (const QMenu *menu : {keywordMenu.get(), listMenu.get()}) {
        const QStringList texts = ItemTexts(*menu);
        QVERIFY2(texts.contains(u"&Kumoa"_s), qPrintable(texts.join(u" | "_s)));
        QVERIFY2(texts.contains(u"Valitse kaikki"_s), qPrintable(texts.join(u" | "_s)));
        for (const QString &english :
             {u"&Undo"_s, u"&Redo"_s, u"Cu&t"_s, u"&Copy"_s, u"&Paste"_s, u"Delete"_s, u"Select All"_s})
            QVERIFY2(!texts.contains(english), qPrintable(english));
    }
}

// A message box keeps its single "OK", and the window its own captions.
void TestQtTranslation::programsOwnTextsStay()
{
    QCOMPARE(ButtonsOfBox([] { ShowMessageBox(u"Hurmila!"_s); }), QStringList{u"OK"_s});

    MainWindow window;
    QCOMPARE(window.windowTitle(), u"//muLoTech Hurmila!"_s);
    QCOMPARE(window.controls().Command1->text(), u"&Laske!"_s);
    QCOMPARE(window.controls().v_pois->text(), u"&Pois"_s);
}

QTEST_MAIN(TestQtTranslation)
#include "tst_qttranslation.moc"
