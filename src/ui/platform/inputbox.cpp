#include "ui/platform/inputbox.h"

#include "ui/platform/appicon.h"
#include "ui/platform/eventloop.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
InputBoxHook &Hook()
{
    static InputBoxHook hook;
    return hook;
}

// The width a window needs for a window manager to show its whole title: the title
// as title bars draw it, in bold, with room for the window's icon on one side and
// its close button on the other, each about twice the text's height.
int TitleBarWidth(const QString &title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 6 * metrics.height();
}
} // namespace

QString ShowInputBox(const QString &prompt, const QString &title, QWidget *parent)
{
    if (Hook())
        return Hook()(prompt, title, parent);
    UseHurmilaIcon(); // shown before the main window's first frame
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setTextEchoMode(QLineEdit::Normal);
    // The buttons as a Finnish system's own input box names them; Qt's Finnish
    // translation would say "Peru".
    box.setOkButtonText(u"OK"_s);
    box.setCancelButtonText(u"Peruuta"_s);
    // Only as wide as its prompt, the box would cut its title short. Its layout sets
    // its size from its controls, so the text field is made wide enough.
    if (auto *field = box.findChild<QLineEdit *>()) {
        const QStyle *style = box.style();
        const int margins = style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &box)
            + style->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &box);
        field->setMinimumWidth(std::max(field->minimumSizeHint().width(), TitleBarWidth(title) - margins));
    }
    PrepareEventLoop();
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

InputBoxHook SetInputBoxHook(InputBoxHook hook)
{
    return std::exchange(Hook(), std::move(hook));
}
