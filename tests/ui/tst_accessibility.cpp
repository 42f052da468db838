// What assistive technology learns from the two windows: each control's name, role and
// description, the view labels as buttons, the status strip's changes, the couples.
// The test runs in the application as the program sets it up (MakeApplication), which
// puts the controls' own interfaces in place.
#include "form1testing.h"

#include "ui/application/application.h"
#include "ui/couples/coupleswindow.h"
#include "ui/widgets/clicklabel.h"
#include "ui/widgets/statusstrip.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Form1Testing;

Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

// The interfaces of a window's accessibility tree, by their objects' names, found by
// walking the tree from the window down as a screen reader does.
QHash<QString, QAccessibleInterface *> WalkTree(QWidget *window)
{
    QHash<QString, QAccessibleInterface *> found;
    QList<QAccessibleInterface *> pending{QAccessible::queryAccessibleInterface(window)};
    while (!pending.isEmpty()) {
        QAccessibleInterface *iface = pending.takeLast();
        if (!iface || !iface->isValid())
            continue;
        if (QObject *object = iface->object(); object && !object->objectName().isEmpty())
            found.insert(object->objectName(), iface);
        for (int i = 0; i < iface->childCount(); ++i)
            pending.append(iface->child(i));
    }
    return found;
}

const QString Form1 = u"Form1"_s;
const QString Form2 = u"Form2"_s;

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void ownInterfacesFromTheStart(); // first: before any window exists
    void controls_data();
    void controls();
    void everyFocusableControlNamed_data();
    void everyFocusableControlNamed();
    void viewLabelsAreButtons();
    void statusStripReportsChanges();
    void couplesAsText();
    void couplesAsList();

private:
    // Shows the main window and, for "Form2", the 99% window over it; the one asked
    // for, or nullptr when it could not be shown.
    QWidget *Show(const QString &window);

    std::unique_ptr<MainWindow> m_form1;
};

QWidget *TestAccessibility::Show(const QString &window)
{
    m_form1 = std::make_unique<MainWindow>();
    if (!ShowAndWait(*m_form1))
        return nullptr;
    if (window == Form1)
        return m_form1.get();
    CouplesWindow *form2 = OpenCouplesWindow(u"Matti + Maija\r\n"_s);
    return QTest::qWaitForWindowExposed(form2) ? form2 : nullptr;
}

// The offscreen platform has no accessibility bridge, so the events the controls raise
// go nowhere here (QAccessible::isActive() stays false); the tests read the tree as a
// screen reader reads it after each change.
void TestAccessibility::cleanup()
{
    if (CouplesWindow *window = LoadedCouplesWindow())
        window->close();
    QTRY_VERIFY(LoadedCouplesWindow() == nullptr);
    m_form1.reset();
}

// A control is described by its own interface from the moment it exists: a listening
// screen reader asks for the interface at the control's first text, before any window
// is complete, and the interface it gets is kept.
void TestAccessibility::ownInterfacesFromTheStart()
{
    ClickLabel label;
    QCOMPARE(QAccessible::queryAccessibleInterface(&label)->role(), QAccessible::Button);
    StatusStrip strip;
    QCOMPARE(QAccessible::queryAccessibleInterface(&strip)->role(), QAccessible::StatusBar);
    ArchiveSurface surface(u"Matti + Maija\r\n"_s, nullptr);
    QVERIFY(QAccessible::queryAccessibleInterface(&surface)->textInterface());
}

void TestAccessibility::controls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    const QString keywordHelp = u"Klassinen avainsana on 'LOVES', suosi sitä!"_s;
    const QString form2Caption = u"Näiden pulusten rakkausprosentti on sykähdyttävä 99%"_s;
    auto row = [](const QString &window, const char *control, QAccessible::Role role, const QString &name,
                  const QString &description = QString()) {
        QTest::addRow("%s %s", qPrintable(window), control)
            << window << QString::fromUtf8(control) << role << name << description;
    };
    // clang-format off
    //  window control               role                      name                        description
    row(Form1, "Label3",             QAccessible::StaticText,  u"Syötä nimet"_s,           u"Muoto: 'Matti Meikäläinen [enter]'"_s);
    row(Form1, "laatikko1",          QAccessible::EditableText, u"Syötä nimet: joukko A"_s, u"Joukko A 'Matti Meikäläinen [enter]'"_s);
    row(Form1, "laatikko2",          QAccessible::EditableText, u"Syötä nimet: joukko B"_s, u"Joukko B 'Maija Meikäläinen [enter]'"_s);
    row(Form1, "Frame1",             QAccessible::Grouping,    u"A-joukko kerrotaan joukon"_s);
    row(Form1, "Option1",            QAccessible::RadioButton, u"A"_s,                     u"A-joukko kerrotaan joukon A"_s);
    row(Form1, "Option2",            QAccessible::RadioButton, u"B kanssa"_s,              u"A-joukko kerrotaan joukon B kanssa"_s);
    row(Form1, "Check1",             QAccessible::CheckBox,    u"Huomioi itserakkaus"_s,   u"Laskee myös itserakkausprosentit"_s);
    row(Form1, "Label4",             QAccessible::StaticText,  u"Avainsana:"_s,            keywordHelp);
    row(Form1, "txtavain",           QAccessible::EditableText, u"Avainsana:"_s,           keywordHelp);
    row(Form1, "Command2",           QAccessible::Button,      u"Tyhjennä"_s,              u"Tyhjentää nimet"_s);
    row(Form1, "Command1",           QAccessible::Button,      u"Laske!"_s,                u"Laskee prosentit"_s);
    row(Form1, "Label1",             QAccessible::Button,      u"TOP-10"_s,                u"Kymmenen suloisinta paria"_s);
    row(Form1, "Label5",             QAccessible::Button,      u"BOT-10"_s,                u"Kymmenen mahdollisiman vähän suloista paria"_s);
    row(Form1, "Label6",             QAccessible::Button,      u"Ei voi laskea"_s,         u"Prosenttia ei voi laskea näillä nimillä"_s);
    row(Form1, "txttop10",           QAccessible::EditableText, u"TOP-10"_s,               u"Kymmenen suloisinta paria"_s);
    row(Form1, "txtbot10",           QAccessible::EditableText, u"BOT-10"_s,               u"Kymmenen mahdollisiman vähän suloista paria"_s);
    row(Form1, "txtpäättymättömät",  QAccessible::EditableText, u"Ei voi laskea"_s,        u"Prosenttia ei voi laskea näillä nimillä"_s);
    row(Form1, "Label2",             QAccessible::StaticText,  u"Kaikki tulokset..."_s,    u"Kaikki prosentit"_s);
    row(Form1, "txttulokset",        QAccessible::EditableText, u"Kaikki tulokset..."_s,   u"Kaikki prosentit"_s);
    row(Form1, "Picture1",           QAccessible::StatusBar,   QString(),                  u"Kertoo ohjelman tilasta"_s);
    row(Form1, "Label7",             QAccessible::StaticText,  QString(),                  u"Kertoo ohjelman tilasta"_s);

    row(Form2, "Form2",              QAccessible::Window,      form2Caption);
    row(Form2, "Picture1",           QAccessible::Pane,        QString());
    row(Form2, "Picture2",           QAccessible::List,        form2Caption);
    row(Form2, "VScroll1",           QAccessible::ScrollBar,   form2Caption);
    row(Form2, "Command1",           QAccessible::Button,      u"Sulje"_s);
    row(Form2, "Picture5",           QAccessible::Graphic,     u"Puluset"_s);
    row(Form2, "Label8",             QAccessible::StaticText,  u"Kun käytät tätä ohjelmaa - halaa jotakuta!"_s);
    row(Form2, "Label7",             QAccessible::StaticText,  u"HUGWAREa"_s);
    row(Form2, "Label6",             QAccessible::StaticText,  u"Tämä ohjelma on"_s);
    // clang-format on
}

void TestAccessibility::controls()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);

    QWidget *shown = Show(window);
    QVERIFY(shown);
    const auto tree = WalkTree(shown);
    QAccessibleInterface *iface = tree.value(control);
    QVERIFY2(iface, "not in the window's accessibility tree");
    QWidget *widget = control == shown->objectName() ? shown : shown->findChild<QWidget *>(control);
    QCOMPARE(iface, QAccessible::queryAccessibleInterface(widget));
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
}

// Whatever the keyboard can reach, a listener hears a name for.
void TestAccessibility::everyFocusableControlNamed_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("Form1") << Form1;
    QTest::newRow("Form2") << Form2;
}

void TestAccessibility::everyFocusableControlNamed()
{
    QFETCH(QString, window);
    QWidget *shown = Show(window);
    QVERIFY(shown);
    int focusable = 0;
    const auto tree = WalkTree(shown);
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        const QAccessible::State state = it.value()->state();
        if (!state.focusable || state.invisible)
            continue;
        ++focusable;
        QVERIFY2(!it.value()->text(QAccessible::Name).isEmpty(), qPrintable(it.key()));
    }
    QVERIFY(focusable > 0);
}

// A view label is a checkable button: pressing it shows its view, and the check moves.
void TestAccessibility::viewLabelsAreButtons()
{
    m_form1 = std::make_unique<MainWindow>();
    QVERIFY(ShowAndWait(*m_form1));
    const Form1Controls &c = m_form1->controls();
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(c.Label1);
    QAccessibleInterface *bottom = QAccessible::queryAccessibleInterface(c.Label5);
    QVERIFY(top->state().checkable);
    QVERIFY(top->state().checked);
    QVERIFY(top->state().focusable);
    QVERIFY(!bottom->state().checked);

    QAccessibleActionInterface *press = bottom->actionInterface();
    QVERIFY(press);
    QVERIFY(press->actionNames().contains(QAccessibleActionInterface::pressAction()));
    press->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(c.txtbot10->isVisible());
    QVERIFY(!c.txttop10->isVisible());
    QVERIFY(bottom->state().checked);
    QVERIFY(!top->state().checked);
}

// The status strip is a status bar holding its labels, named by what it shows; each
// label is named by its text as it changes.
void TestAccessibility::statusStripReportsChanges()
{
    m_form1 = std::make_unique<MainWindow>();
    QVERIFY(ShowAndWait(*m_form1));
    const Form1Controls &c = m_form1->controls();
    QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(c.Picture1);
    for (QLabel *label : {c.Label10, c.Label7}) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
        QCOMPARE(iface->parent(), strip);
    }

    c.Label10->setText(u"45%"_s);
    c.Label7->setText(u"Odota hetki..."_s);
    QCOMPARE(QAccessible::queryAccessibleInterface(c.Label7)->text(QAccessible::Name), u"Odota hetki..."_s);
    QCOMPARE(strip->text(QAccessible::Name), u"45% Odota hetki..."_s);
}

// The 99% window's list exposes its couples, line by line, as text.
void TestAccessibility::couplesAsText()
{
    CouplesWindow *window = OpenCouplesWindow(u"Matti + Maija\r\nPekka + Liisa\r\n"_s);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(window->findChild<QWidget *>(u"Picture2"_s));
    QVERIFY(list->state().readOnly);
    QVERIFY(list->state().multiLine);
    QAccessibleTextInterface *text = list->textInterface();
    QVERIFY(text);
    const QString lines = u"Matti + Maija\nPekka + Liisa"_s;
    QCOMPARE(text->characterCount(), int(lines.size()));
    QCOMPARE(text->text(0, text->characterCount()), lines);
    QCOMPARE(list->text(QAccessible::Value), lines);

    // Line by line, as a screen reader reads it, and by position on the screen.
    int start = -1;
    int end = -1;
    QCOMPARE(text->textAtOffset(16, QAccessible::LineBoundary, &start, &end), u"Pekka + Liisa"_s);
    QCOMPARE(start, 14);
    const QRect second = text->characterRect(14);
    QVERIFY(second.isValid());
    QCOMPARE(text->offsetAtPoint(second.center()), 14);
    QCOMPARE(text->characterRect(0).top() + second.height(), second.top());
}

// The list is a list to a screen reader too: an item a couple, named by it, which
// says whether it is selected; the current couple of a focused list is the focused
// item; after a removal the list has fewer items.
void TestAccessibility::couplesAsList()
{
    CouplesWindow *window = OpenCouplesWindow(u"Matti + Maija\r\nPekka + Liisa\r\nVille + Kalle\r\n"_s);
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *surface = window->findChild<ArchiveSurface *>(u"Picture2"_s);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(surface);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->childCount(), 3);
    QAccessibleInterface *second = list->child(1);
    QVERIFY(second);
    QCOMPARE(second, list->child(1)); // the same item each time
    QCOMPARE(second->role(), QAccessible::ListItem);
    QCOMPARE(second->text(QAccessible::Name), u"Pekka + Liisa"_s);
    QCOMPARE(second->parent(), list);
    QCOMPARE(list->indexOfChild(second), 1);
    QVERIFY(second->state().selectable);
    QVERIFY(!second->state().selected);
    QCOMPARE(list->childAt(second->rect().center().x(), second->rect().center().y()), second);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), surface);
    QTest::keyClick(surface, Qt::Key_Down);
    QVERIFY(second->state().selected);
    QVERIFY(second->state().focused);
    QCOMPARE(list->focusChild(), second);
    QVERIFY(!list->child(0)->state().selected);

    surface->setLines({u"Matti + Maija"_s});
    QCOMPARE(list->childCount(), 1);
    QVERIFY(!second->isValid());
    QCOMPARE(list->child(1), nullptr);
    QCOMPARE(list->textInterface()->text(0, 100), u"Matti + Maija"_s);
}

// QTEST_MAIN with the program's own application.
int main(int argc, char **argv)
{
    const auto app = MakeApplication(argc, argv);
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TestAccessibility test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibility.moc"
