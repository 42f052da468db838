#include "ui/mainwindow/form1layout.h"

#include "ui/design/backcolour.h"
#include "ui/design/colours.h"
#include "ui/design/designcontrols.h"
#include "ui/design/designpalette.h"
#include "ui/design/fonts.h"
#include "ui/design/twips.h"
#include "ui/platform/appicon.h"
#include "ui/platform/firstframe.h"
#include "ui/platform/messagebox.h"
#include "ui/widgets/clicklabel.h"
#include "ui/widgets/focusmarkstyle.h"
#include "ui/widgets/framebox.h"
#include "ui/widgets/namebox.h"
#include "ui/widgets/statusstrip.h"
#include "ui/widgets/textbox.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A text box's background; its text and selection colours are the rest of the design
// palette it was placed with, so they stay readable on it under any scheme.
void SetBoxColour(QWidget *box, QRgb colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

// A multi-line text box: light yellow, wraps long lines, vertical scroll bar only.
// Tab moves the focus on instead of typing a tab character into a name list. A name
// box takes a dropped file of names as its lines.
template <typename Box = QPlainTextEdit>
QPlainTextEdit *MakeMultiLineBox(QWidget *in, const QString &name, int left, int top, int width, int height)
{
    auto *box = Place(new Box(in), name, left, top, width, height);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    SetBoxColour(box, Colours::LightYellow);
    return box;
}

QLineEdit *MakeLineBox(QWidget *in, const QString &name, int left, int top, int width, int height, const QString &text,
                       const QFont &font, int maxLength)
{
    auto *box = Place(new QLineEdit(in), name, left, top, width, height);
    box->setMaxLength(maxLength);
    box->setText(text);
    box->setFont(font);
    SetBoxColour(box, Colours::LightYellow);
    return box;
}

QGroupBox *MakeFrame(QWidget *in, const QString &name, int left, int top, int width, int height, const QString &caption)
{
    auto *frame = Place(new FrameBox(caption, in), name, left, top, width, height);
    SetBackColour(frame, Colours::Magenta);
    return frame;
}

// Option buttons and the check box lie on the magenta frame and are transparent.
QRadioButton *MakeOption(QWidget *in, const QString &name, int left, int top, int width, int height,
                         const QString &text, bool selected)
{
    auto *option = Place(new QRadioButton(text, in), name, left, top, width, height);
    option->setChecked(selected);
    return option;
}

QCheckBox *MakeCheck(QWidget *in, const QString &name, int left, int top, int width, int height, const QString &text,
                     const QFont &font)
{
    auto *check = Place(new QCheckBox(text, in), name, left, top, width, height);
    check->setFont(font);
    return check;
}

QPushButton *MakeButton(QWidget *in, const QString &name, int left, int top, int width, int height,
                        const QString &caption)
{
    return Place(new QPushButton(caption, in), name, left, top, width, height);
}

QAction *MakeMenuItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

} // namespace

Form1Controls BuildForm1(QMainWindow *form)
{
    Form1Controls c;

    // The window: fixed border, minimise and close only, a magenta client area of
    // 7905 x 6615 twips below the menu bar.
    form->setObjectName(u"Form1"_s);
    form->setWindowTitle(u"//muLoTech Hurmila!"_s);
    form->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    const QFont formFont = DesignFont(u"MS Sans Serif"_s, 8.25, FontStyle::Bold);
    const QFont sansRegular = DesignFont(u"MS Sans Serif"_s, 8.25, FontStyle::Regular);
    const QFont arialLarge = DesignFont(u"Arial"_s, 13.5, FontStyle::BoldItalic);
    const QFont arialSmall = DesignFont(u"Arial"_s, 9.75, FontStyle::BoldItalic);
    const QFont courier = DesignFont(u"Courier New"_s, 9.75, FontStyle::Regular);

    QWidget *const client = c.clientArea = new QWidget(form);
    client->setObjectName(u"clientArea"_s);
    client->setFixedSize(TwipsSize(7905, 6615));
    client->setFont(formFont); // every control that names no font of its own
    // The controls' colours are the design's under any desktop scheme; the menu bar,
    // outside the client area, keeps the desktop's.
    ApplyDesignPalette(client);
    SetBackColour(client, Colours::Magenta);
    form->setCentralWidget(client);
    form->layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Controls in twips inside their container                            left   top width height
    // clang-format off
    c.Label3            = MakeLabel(client, u"Label3"_s,                    240,  120, 1935,  375, u"Syötä nimet"_s, arialLarge);
    c.laatikko1         = MakeMultiLineBox<NameBox>(client, u"laatikko1"_s, 240,  480, 2775, 1815);
    c.laatikko2         = MakeMultiLineBox<NameBox>(client, u"laatikko2"_s, 240, 2400, 2775, 1575);
    // clang-format on

    // clang-format off
    c.Frame1            = MakeFrame(client, u"Frame1"_s,                    240, 4080, 2775, 1815, u"A-joukko kerrotaan joukon"_s);
    c.Option1           = MakeOption(c.Frame1, u"Option1"_s,                120,  240,  495,  255, u"A"_s, false);
    c.Option2           = MakeOption(c.Frame1, u"Option2"_s,                960,  240, 1215,  255, u"B kanssa"_s, true);
    c.Check1            = MakeCheck(c.Frame1, u"Check1"_s,                  120,  600, 2415,  255, u"Huomioi itserakkaus"_s, arialSmall);
    c.Label4            = MakeLabel(c.Frame1, u"Label4"_s,                  120,  960, 1575,  375, u"Avainsana:"_s, arialLarge);
    c.Command2          = MakeButton(c.Frame1, u"Command2"_s,              1680,  960,  975,  375, u"&Tyhjennä"_s);
    c.txtavain          = MakeLineBox(c.Frame1, u"txtavain"_s,              120, 1320, 1455,  375, u"LOVES"_s, courier, 8);
    c.Command1          = MakeButton(c.Frame1, u"Command1"_s,              1680, 1320,  975,  375, u"&Laske!"_s);
    // clang-format on

    // clang-format off
    c.Label1            = MakeLabel<ClickLabel>(client, u"Label1"_s,       3240,  120, 1215,  255, u"TOP-10"_s, arialLarge);
    c.Label5            = MakeLabel<ClickLabel>(client, u"Label5"_s,       4440,  120, 1215,  255, u"BOT-10"_s, arialLarge);
    c.Label6            = MakeLabel<ClickLabel>(client, u"Label6"_s,       5640,  120, 1695,  255, u"Ei voi laskea"_s, arialLarge);
    c.txttop10          = MakeMultiLineBox(client, u"txttop10"_s,          3240,  480, 4455, 1815);
    c.txtbot10          = MakeMultiLineBox(client, u"txtbot10"_s,          3240,  480, 4455, 1815);
    c.txtpaattymattomat = MakeMultiLineBox(client, u"txtpäättymättömät"_s, 3240,  480, 4455, 1815);
    c.Label2            = MakeLabel(client, u"Label2"_s,                   3240, 2400, 2655,  255, u"Kaikki tulokset..."_s, arialLarge);
    c.txttulokset       = MakeMultiLineBox(client, u"txttulokset"_s,       3240, 2760, 4455, 3135);
    c.Label8            = MakeLabel(client, u"Label8"_s,                    240, 6000, 6375,  255, QString(), sansRegular);
    // clang-format on

    // The status strip reaches 30 twips beyond the client area's right edge. Shape1 is
    // made first so that the two labels lie above it; it takes no mouse events, so
    // moving over it counts as moving over the strip.
    // clang-format off
    c.Picture1          = Place(new StatusStrip(client), u"Picture1"_s,       0, 6360, 7935,  255);
    c.Shape1            = Place(new QWidget(c.Picture1), u"Shape1"_s,         0,    0,   15,  255);
    c.Label10           = MakeLabel(c.Picture1, u"Label10"_s,               120,    0,  855,  255, QString(), formFont);
    c.Label7            = MakeLabel(c.Picture1, u"Label7"_s,               1200,    0, 6615,  255, QString(), arialSmall, Qt::AlignRight);
    // clang-format on
    SetBackColour(c.Picture1, Colours::StripPurple);
    SetBackColour(c.Shape1, Colours::LightYellow);
    c.Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    c.Picture1->setBar(c.Shape1);

    // A focus mark that shows on the magenta frame.
    auto *focusMarkStyle = new FocusMarkStyle(form);
    for (QWidget *control :
         {static_cast<QWidget *>(c.Option1), static_cast<QWidget *>(c.Option2), static_cast<QWidget *>(c.Check1),
          static_cast<QWidget *>(c.Command1), static_cast<QWidget *>(c.Command2)})
        control->setStyle(focusMarkStyle);

    // Colours and first states.
    SetTextColour(c.Check1, QColor(Colours::Black));
    c.Check1->setEnabled(false); // pairing mode B
    c.txtbot10->hide();          // the top-ten view
    c.txtpaattymattomat->hide();
    SetTextColour(c.Label1, Colours::WindowText());
    SetTextColour(c.Label5, QColor(Colours::Grey));
    SetTextColour(c.Label6, QColor(Colours::Grey));
    c.Label1->setChecked(true);

    // The menu: reached by mouse or access keys, no shortcut keys.
    c.v_hurmila = form->menuBar()->addMenu(u"&Hurmila!"_s);
    c.v_hurmila->setObjectName(u"v_hurmila"_s);
    c.v_alkuyllari = MakeMenuItem(c.v_hurmila, u"v_alkuylläri"_s, u"&Alkuylläri!"_s);
    // clang-format off
    c.v_puluset    = MakeMenuItem(c.v_hurmila, u"v_puluset"_s, u"&Puluset..."_s);
    c.v_pois       = MakeMenuItem(c.v_hurmila, u"v_pois"_s, u"&Pois"_s);
    // clang-format on
    c.v_alkuyllari->setCheckable(true);
    c.v_alkuyllari->setChecked(true);

    // Keyboard focus: the name lists, the options, the keyword and the buttons, then
    // the three view labels and the result boxes below them; the focus starts in
    // group A's list.
    QWidget *const focusOrder[] = {
        c.laatikko1, c.laatikko2, c.Option1, c.Option2,  c.Check1,   c.txtavain,          c.Command1,    c.Command2,
        c.Label1,    c.Label5,    c.Label6,  c.txttop10, c.txtbot10, c.txtpaattymattomat, c.txttulokset,
    };
    for (std::size_t i = 1; i < std::size(focusOrder); ++i)
        QWidget::setTabOrder(focusOrder[i - 1], focusOrder[i]);
    c.laatikko1->setFocus();

    // Names for assistive technology: each text box by the label a sighted user reads
    // for it; the two options are read together with the frame's caption.
    const QString groupA = c.Label3->text() + u": joukko A"_s;
    const QString groupB = c.Label3->text() + u": joukko B"_s;
    const std::pair<QWidget *, QString> accessibleNames[] = {
        // clang-format off
        {c.laatikko1,         groupA},
        {c.laatikko2,         groupB},
        {c.txtavain,          c.Label4->text()},
        {c.txttop10,          c.Label1->text()},
        {c.txtbot10,          c.Label5->text()},
        {c.txtpaattymattomat, c.Label6->text()},
        {c.txttulokset,       c.Label2->text()},
        // clang-format on
    };
    for (const auto &[control, name] : accessibleNames)
        control->setAccessibleName(name);
    c.Label4->setBuddy(c.txtavain);
    c.Label2->setBuddy(c.txttulokset);
    for (QRadioButton *option : {c.Option1, c.Option2})
        option->setAccessibleDescription(c.Frame1->title() + u' ' + option->text());

    // The icon and the run's message box, once the window is up, not before: the
    // window appears without waiting for them, and a run's end shows its box at once.
    AfterFirstFrame(form, [form] {
        UseHurmilaIcon();
        PrepareMessageBox(form);
    });

    return c;
}

void ClearAllBoxes(const Form1Controls &controls)
{
    const Form1Controls &c = controls;
    for (QPlainTextEdit *box : {c.laatikko1, c.laatikko2, c.txtpaattymattomat, c.txttulokset, c.txttop10, c.txtbot10})
        SetBoxText(box, QString());
}
