#include "ui/mainwindow/statushelp.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

enum class On { MouseMove, TextChange };

struct HelpEntry
{
    QString control;
    On event;
    QString text;
};

// Which control explains itself, on which event, with which status text.
const HelpEntry HelpTable[] = {
    // control                 event            status text
    // clang-format off
    {u"Form1"_s,               On::MouseMove,   u"Hurmila!"_s}, // the window's own background
    {u"Label3"_s,              On::MouseMove,   u"Muoto: 'Matti Meikäläinen [enter]'"_s},
    {u"laatikko1"_s,           On::MouseMove,   u"Joukko A 'Matti Meikäläinen [enter]'"_s},
    {u"laatikko2"_s,           On::MouseMove,   u"Joukko B 'Maija Meikäläinen [enter]'"_s},
    {u"Check1"_s,              On::MouseMove,   u"Laskee myös itserakkausprosentit"_s},
    {u"Label4"_s,              On::MouseMove,   u"Klassinen avainsana on 'LOVES', suosi sitä!"_s},
    {u"txtavain"_s,            On::MouseMove,   u"Klassinen avainsana on 'LOVES', suosi sitä!"_s},
    {u"Command2"_s,            On::MouseMove,   u"Tyhjentää nimet"_s},
    {u"Command1"_s,            On::MouseMove,   u"Laskee prosentit"_s},
    {u"Label1"_s,              On::MouseMove,   u"Kymmenen suloisinta paria"_s},
    {u"Label5"_s,              On::MouseMove,   u"Kymmenen mahdollisiman vähän suloista paria"_s},
    {u"Label6"_s,              On::MouseMove,   u"Prosenttia ei voi laskea näillä nimillä"_s},
    {u"Label2"_s,              On::MouseMove,   u"Kaikki prosentit"_s},
    {u"txttulokset"_s,         On::MouseMove,   u"Kaikki prosentit"_s},
    {u"Picture1"_s,            On::MouseMove,   u"Kertoo ohjelman tilasta"_s},
    {u"Label7"_s,              On::MouseMove,   u"Kertoo ohjelman tilasta"_s},
    {u"txttop10"_s,            On::TextChange,  u"Hurmila!"_s},
    {u"txtbot10"_s,            On::TextChange,  u"Hurmila!"_s},
    {u"txtpäättymättömät"_s,   On::TextChange,  u"Hurmila!"_s},
    // clang-format on
};

// The stacked result boxes have no help text of their own: each is described to
// assistive technology by the help text of the view label that shows it.
const std::pair<QString, QString> DescribedByLabel[] = {
    // clang-format off
    {u"txttop10"_s,          u"Label1"_s},
    {u"txtbot10"_s,          u"Label5"_s},
    {u"txtpäättymättömät"_s, u"Label6"_s},
    // clang-format on
};

} // namespace

StatusHelp::StatusHelp(QWidget *form, QWidget *background, QLabel *statusLine)
    : QObject(form)
    , m_statusLine(statusLine)
{
    for (const HelpEntry &entry : HelpTable) {
        QWidget *control = entry.control == u"Form1"_s ? background : form->findChild<QWidget *>(entry.control);
        Q_ASSERT_X(control, "StatusHelp", "a control of the help table is missing");
        if (!control)
            continue;

        if (entry.event == On::TextChange) {
            // Runs for typing and for text set by the program alike.
            auto *box = qobject_cast<QPlainTextEdit *>(control);
            Q_ASSERT(box);
            if (box) {
                connect(box, &QPlainTextEdit::textChanged, this,
                        [this, text = entry.text] { m_statusLine->setText(text); });
            }
            continue;
        }

        // The help text the status line shows for a control is also its description
        // for assistive technology (the window's background takes none).
        if (control != background)
            control->setAccessibleDescription(entry.text);

        // Qt delivers moves without a pressed button only to widgets that track the
        // mouse; a text box receives them on its viewport.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
            control = area->viewport();
        control->setMouseTracking(true);
        control->installEventFilter(this);
        m_moveTexts.insert(control, entry.text);
    }

    for (const auto &[boxName, labelName] : DescribedByLabel) {
        auto *box = form->findChild<QWidget *>(boxName);
        const auto *label = form->findChild<QWidget *>(labelName);
        Q_ASSERT(box && label);
        if (box && label)
            box->setAccessibleDescription(label->accessibleDescription());
    }
}

bool StatusHelp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseMove)
        return false;
    const auto text = m_moveTexts.constFind(watched);
    if (text == m_moveTexts.cend())
        return false;
    auto *control = static_cast<QWidget *>(watched);
    const QPoint position = static_cast<QMouseEvent *>(event)->position().toPoint();
    if (control->isEnabled() && !control->childAt(position))
        m_statusLine->setText(*text);
    return false;
}
