#include "ui/couples/couplesaccessibility.h"

#include "ui/couples/coupleswindow.h"

#include <QAccessibleWidget>
#include <QFrame>

namespace {

QAccessibleInterface *CouplesInterfaces(const QString &, QObject *object)
{
    if (auto *window = qobject_cast<CouplesWindow *>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    // The window's only plain frame, the one round its list (its labels are frames of
    // a class of their own).
    if (object->metaObject() == &QFrame::staticMetaObject && qobject_cast<CouplesWindow *>(object->parent()))
        return new QAccessibleWidget(static_cast<QFrame *>(object), QAccessible::Pane);
    return nullptr;
}

} // namespace

void InstallCouplesAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(CouplesInterfaces);
        return true;
    }();
    Q_UNUSED(installed);
}
