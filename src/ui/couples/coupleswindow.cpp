#include "ui/couples/coupleswindow.h"

#include "storage/textfile.h"
#include "ui/design/backcolour.h"
#include "ui/design/colours.h"
#include "ui/design/designcontrols.h"
#include "ui/design/designpalette.h"
#include "ui/design/fonts.h"
#include "ui/design/twips.h"
#include "ui/design/windowcentring.h"
#include "ui/platform/webpage.h"
#include "ui/widgets/picturebox.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>
#include <limits>
#include <utility>

#include "ui/resources/doves.xpm"

using namespace Qt::StringLiterals;

namespace {

// The design's measures of the text frame and the scroll bar, in twips.
constexpr double Picture1Height = 3255;
constexpr double SurfaceAllowance = 1000;

QPointer<CouplesWindow> g_loaded;

// The doves as drawn, one device pixel per pixel, and drawn smooth at twice the size.
QPixmap Doves()
{
    return QPixmap(doves_xpm);
}

QImage DovesTwice()
{
    return QImage(u":/hurmila/doves@2x.png"_s);
}

QIcon DovesIcon()
{
    QIcon icon(Doves());
    icon.addPixmap(QPixmap::fromImage(DovesTwice()));
    return icon;
}

// The system's window colour (&H80000005&): the background of text boxes, as the
// design's light desktop has it.
QColor SystemWindowColour()
{
    return DesignPalette().color(QPalette::Active, QPalette::Base);
}

} // namespace

CouplesWindow::CouplesWindow(const QString &archive99Text)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint)
    , m_archive99Text(archive99Text)
{
    setObjectName(u"Form2"_s);
    setWindowTitle(u"Näiden pulusten rakkausprosentti on sykähdyttävä 99%"_s);
    setWindowIcon(DovesIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    // A tool window would not keep the program running on its own; this one stays
    // open after the main window closes, and the program ends with the last window.
    setAttribute(Qt::WA_QuitOnClose);
    setFixedSize(TwipsSize(7365, 3885));
    ApplyDesignPalette(this); // the window's text, button and scroll bar colours
    SetBackColour(this, Colours::Magenta);
    setFont(DesignFont(u"Arial"_s, 8.25, FontStyle::Bold));
    BuildControls(archive99Text);
}

void CouplesWindow::BuildControls(const QString &archive99Text)
{
    // Picture1 is the frame; the surface lies in its inner area, which clips it.
    m_picture1 = Place(new QFrame(this), u"Picture1"_s, 240, 240, 4935, Picture1Height);
    m_picture1->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_picture1->setLineWidth(1);
    SetBackColour(m_picture1, Colours::LightYellow);
    auto *inner = new QWidget(m_picture1);
    inner->setObjectName(u"Picture1Inside"_s);
    inner->setGeometry(m_picture1->contentsRect());

    m_picture2 = new ArchiveSurface(archive99Text, inner);
    Place(m_picture2, u"Picture2"_s, 120, 120, 4695, 3015);
    m_picture2->setFont(DesignFont(u"Arial"_s, 9.75, FontStyle::BoldItalic));

    m_vscroll1 = Place(new QScrollBar(Qt::Vertical, this), u"VScroll1"_s, 5160, 240, 255, 3255);
    m_vscroll1->setRange(0, 1);
    m_vscroll1->setValue(0);
    m_vscroll1->setSingleStep(100);
    m_vscroll1->setPageStep(1000);
    m_vscroll1->setTracking(false); // the surface moves when the thumb is let go
    connect(m_vscroll1, &QScrollBar::valueChanged, this,
            [this](int value) { m_picture2->move(m_picture2->x(), Twips(-value)); });

    // The list scrolls from the keyboard too, whichever control has the focus: the
    // arrow keys by the small step, Page Up and Page Down by the large one, Home and
    // End to either end.
    const std::pair<Qt::Key, QAbstractSlider::SliderAction> scrollKeys[] = {
        {Qt::Key_Up,       QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Down,     QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp,   QAbstractSlider::SliderPageStepSub},
        {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home,     QAbstractSlider::SliderToMinimum},
        {Qt::Key_End,      QAbstractSlider::SliderToMaximum},
    };
    for (const auto &[key, action] : scrollKeys) {
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, m_vscroll1,
                [this, action = action] { m_vscroll1->triggerAction(action); });
    }

    m_command1 = Place(new QPushButton(u"&Sulje"_s, this), u"Command1"_s, 5520, 3120, 1695, 375);
    m_command1->setFont(DesignFont(u"MS Sans Serif"_s, 8.25, FontStyle::Bold));
    QPalette buttonPalette = m_command1->palette();
    buttonPalette.setColor(QPalette::Button, SystemWindowColour());
    m_command1->setPalette(buttonPalette);
    connect(m_command1, &QPushButton::clicked, this, &QWidget::close);
    // The keys go to "&Sulje" when the window opens; Escape closes the window as it does.
    m_command1->setFocus();
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);

    // The picture sizes the box to itself: 63 x 65 pixels.
    auto *picture5 = new PictureBox(Doves(), DovesTwice(), this);
    picture5->setObjectName(u"Picture5"_s);
    picture5->move(TwipsPoint(5925, 480));
    SetBackColour(picture5, SystemWindowColour());

    QFont creditsFont = DesignFont(u"Arial"_s, 8.25, FontStyle::Regular);
    creditsFont.setItalic(true);
    MakeLabel(this, u"Label1"_s, 240, 3600, 6975, 255,
              u"Hurmila 1.0 © muLoTech – tehty rakkaudella ja pulujen siunauksella"_s, creditsFont, Qt::AlignRight);
    MakeLabel(this, u"Label8"_s, 5640, 2040, 1575, 855, u"Kun käytät tätä ohjelmaa - halaa jotakuta!"_s,
              DesignFont(u"Times New Roman"_s, 9.75, FontStyle::BoldItalic), Qt::AlignHCenter)
        ->setWordWrap(true);
    MakeLabel(this, u"Label7"_s, 5640, 1560, 1575, 255, u"HUGWAREa"_s, DesignFont(u"Arial"_s, 13.5, FontStyle::Bold));
    MakeLabel(this, u"Label6"_s, 5640, 1440, 1575, 255, u"Tämä ohjelma on"_s);

    // Names for assistive technology. The list of couples has no label of its own: the
    // window's caption says what it holds. The picture is named after the doves it shows.
    m_picture2->setAccessibleName(windowTitle());
    m_vscroll1->setAccessibleName(windowTitle());
    picture5->setAccessibleName(u"Puluset"_s);
}

double CouplesWindow::SurfaceHeightTwips(const QString &archive99Text, const QFont &font)
{
    const double lineSpacing = QFontMetricsF(font).lineSpacing();
    const double height = PixelsToTwips(double(SplitLines(archive99Text).size()) * lineSpacing) + SurfaceAllowance;
    // No widget is taller than QWIDGETSIZE_MAX pixels: about a million couples.
    return std::min(height, PixelsToTwips(QWIDGETSIZE_MAX));
}

int CouplesWindow::ScrollMaximum(double surfaceHeightTwips)
{
    if (surfaceHeightTwips <= Picture1Height)
        return 1;
    const qint64 difference = qRound64(surfaceHeightTwips - Picture1Height);
    return int(std::min<qint64>(difference, std::numeric_limits<int>::max()));
}

void CouplesWindow::Load()
{
    // Until the window is first shown its outer size is only its client area; once
    // the window system has framed it, it is centred again by its real outer size.
    CenterWindowOnScreen(*this);
    const QSize unframed = frameGeometry().size();
    ShowTopLevel(this);
    if (frameGeometry().size() != unframed)
        CenterWindowOnScreen(*this);

    BringToFront();

    // Measured in the font the text is drawn in, so the last couple lies on the
    // surface and the scroll bar reaches it.
    const double height = SurfaceHeightTwips(m_archive99Text, m_picture2->font());
    m_picture2->resize(m_picture2->width(), Twips(height));
    m_vscroll1->setMaximum(ScrollMaximum(height));
}

void CouplesWindow::wheelEvent(QWheelEvent *event)
{
    // The frame and the surface take no wheel of their own, so it comes up to the
    // window; the scroll bar gets it as if the pointer were over the bar.
    const QPointF position = event->position();
    if (!m_picture1->geometry().contains(position.toPoint())) {
        event->ignore();
        return;
    }
    QWheelEvent forwarded(m_vscroll1->mapFrom(this, position), event->globalPosition(), event->pixelDelta(),
                          event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                          event->inverted(), event->source());
    QCoreApplication::sendEvent(m_vscroll1, &forwarded);
    event->setAccepted(forwarded.isAccepted());
}

void CouplesWindow::BringToFront()
{
    ShowTopLevel(this);
    raise();
    activateWindow();
}

CouplesWindow *OpenCouplesWindow(const QString &archive99Text)
{
    if (g_loaded) {
        g_loaded->BringToFront();
        return g_loaded;
    }
    g_loaded = new CouplesWindow(archive99Text);
    g_loaded->Load();
    return g_loaded;
}

CouplesWindow *LoadedCouplesWindow()
{
    return g_loaded;
}
