/*
 * Extends an already built main window with a second menu, a quit shortcut and longer context
 * menus on three result boxes. One save action is shared by the menu and those boxes, so enabling
 * or disabling it once takes effect in each of them. The caller's callback runs before a menu
 * opens, which is the moment to refresh that state.
 */
#include "ui/mainwindow/form1menus.h"

#include "ui/mainwindow/form1layout.h"
#include "ui/platform/eventloop.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

QAction *MakeItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

// A result box's context menu: the box's own (Qt's, in Finnish), and the results' save.
void AddToContextMenu(QPlainTextEdit *box, QAction *action, const std::function<void()> &beforeShowing)
{
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambda holds its own copy of the callback, since it runs long after the builder has
    // returned.
    QObject::connect(box, &QWidget::customContextMenuRequested, box,
                     [box, action, beforeShowing](const QPoint &position) {
                         beforeShowing();
                         QMenu *menu = box->createStandardContextMenu(position);
                         menu->setObjectName(u"tulosvalikko"_s);
                         menu->addSeparator();
                         // Adding an existing action does not hand it over, so deleting this menu
                         // leaves the shared action alive.
                         menu->addAction(action);
                         PrepareEventLoop();
                         // exec() runs a nested event loop in which the menu may be destroyed
                         // along with its box; the pointer is then null and the delete does
                         // nothing.
                         const QPointer<QMenu> shown(menu);
                         // For a scroll area the requested position is in viewport coordinates, so
                         // the viewport does the mapping.
                         menu->exec(box->viewport()->mapToGlobal(position));
                         delete shown;
                     });
}

} // namespace

Form1Menus BuildForm1Menus(QMainWindow *form, const Form1Controls &c, const std::function<void()> &beforeShowing)
{
    Form1Menus m;
    m.v_ohje = form->menuBar()->addMenu(u"&Ohje"_s);
    m.v_ohje->setObjectName(u"v_ohje"_s);
    m.v_kayttoohje = MakeItem(m.v_ohje, u"v_käyttöohje"_s, u"&Käyttöohje"_s);
    m.v_kayttoohje->setShortcut(QKeySequence(Qt::Key_F1));
    m.v_ohje->addSeparator();
    m.v_vie = MakeItem(m.v_ohje, u"v_vie"_s, u"&Vie arkisto…"_s);
    m.v_tuo = MakeItem(m.v_ohje, u"v_tuo"_s, u"T&uo arkisto…"_s);
    m.v_tallenna = MakeItem(m.v_ohje, u"v_tallenna"_s, u"T&allenna tulokset…"_s);
    m.v_tallenna->setEnabled(false); // no run yet
    m.v_ohje->addSeparator();
    m.v_tietoja = MakeItem(m.v_ohje, u"v_tietoja"_s, u"&Tietoja Hurmilasta…"_s);

    // Ctrl+Q quits as "&Pois" does; the item itself keeps its design, with no key.
    m.quit = new QAction(form);
    m.quit->setObjectName(u"lopetus"_s);
    m.quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m.quit->setShortcutContext(Qt::WindowShortcut);
    // The action sits in no menu, so its shortcut works only because the window itself holds it.
    form->addAction(m.quit);

    QObject::connect(m.v_ohje, &QMenu::aboutToShow, form, beforeShowing);
    for (QPlainTextEdit *box : {c.txttulokset, c.txttop10, c.txtbot10})
        AddToContextMenu(box, m.v_tallenna, beforeShowing);
    return m;
}
