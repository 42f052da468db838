#include "ui/couples/coupleswindow.h"

#include "ui/design/backcolour.h"
#include "ui/design/colours.h"
#include "ui/design/designcontrols.h"
#include "ui/design/designpalette.h"
#include "ui/design/fonts.h"
#include "ui/design/twips.h"
#include "ui/design/windowcentering.h"
#include "ui/platform/eventloop.h"
#include "ui/platform/messagebox.h"
#include "ui/widgets/focusmarkstyle.h"
#include "ui/widgets/picturebox.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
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
    : QWidget(nullptr,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint)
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
    buildControls(archive99Text);
    buildCommands();
}

void CouplesWindow::buildControls(const QString &archive99Text)
{
    // Picture1 is the frame; the surface lies in its inner area, which clips it.
    m_picture1 = Place(new QFrame(this), u"Picture1"_s, 240, 240, 4935, Picture1Height);
    m_picture1->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_picture1->setLineWidth(1);
    SetBackColour(m_picture1, Colours::LightYellow);
    auto *inner = new QWidget(m_picture1);
    inner->setObjectName(u"Picture1Inside"_s);
    inner->setGeometry(m_picture1->contentsRect());

    // Picture2 is the frame's window onto the list, as tall as the inner area; the
    // list begins 120 twips down, as the design places the surface, until scrolled.
    m_picture2 = new ArchiveSurface(archive99Text, inner);
    Place(m_picture2, u"Picture2"_s, 120, 120, 4695, 3015);
    m_picture2->setGeometry(m_picture2->x(), 0, m_picture2->width(), inner->height());
    m_picture2->setListTop(Twips(120));
    m_picture2->setFont(DesignFont(u"Arial"_s, 9.75, FontStyle::BoldItalic));

    m_vscroll1 = Place(new QScrollBar(Qt::Vertical, this), u"VScroll1"_s, 5160, 240, 255, 3255);
    m_vscroll1->setRange(0, 1);
    m_vscroll1->setValue(0);
    m_vscroll1->setSingleStep(100);
    m_vscroll1->setPageStep(1000);
    m_vscroll1->setTracking(false); // the surface moves when the thumb is let go
    connect(m_vscroll1, &QScrollBar::valueChanged, this, [this](int value) { m_picture2->setListTop(Twips(-value)); });

    // The list scrolls from the keyboard too, whichever control has the focus: the
    // arrow keys by the small step, Page Up and Page Down by the large one, Home and
    // End to either end.
    const std::pair<Qt::Key, QAbstractSlider::SliderAction> scrollKeys[] = {
        // clang-format off
        {Qt::Key_Up,       QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Down,     QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_PageUp,   QAbstractSlider::SliderPageStepSub},
        {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_Home,     QAbstractSlider::SliderToMinimum},
        {Qt::Key_End,      QAbstractSlider::SliderToMaximum},
        // clang-format on
    };
    // While couples are selected, the keys move the selection instead, as they do
    // when the list has the keys.
    for (const auto &[key, action] : scrollKeys) {
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, m_vscroll1,
                [this, key = key, action = action] {
                    if (!m_picture2->hasSelection() || !m_picture2->navigate(key, Qt::NoModifier))
                        m_vscroll1->triggerAction(action);
                });
    }
    connect(m_picture2, &ArchiveSurface::rowToShow, this, &CouplesWindow::showRows);

    m_command1 = Place(new QPushButton(u"&Sulje"_s, this), u"Command1"_s, 5520, 3120, 1695, 375);
    m_command1->setFont(DesignFont(u"MS Sans Serif"_s, 8.25, FontStyle::Bold));
    QPalette buttonPalette = m_command1->palette();
    buttonPalette.setColor(QPalette::Button, SystemWindowColour());
    m_command1->setPalette(buttonPalette);
    m_command1->setStyle(new FocusMarkStyle(m_command1)); // a focus outline that shows on magenta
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

double CouplesWindow::SurfaceHeightTwips(qsizetype lineCount, const QFont &font)
{
    const double lineSpacing = QFontMetricsF(font).lineSpacing();
    return PixelsToTwips(double(lineCount) * lineSpacing) + SurfaceAllowance;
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
    CenterOnScreen(*this);
    ShowTopLevel(this);

    bringToFront();

    sizeSurface();
}

void CouplesWindow::sizeSurface()
{
    // Measured in the font the text is drawn in, so the scroll bar reaches the last
    // couple. The surface itself stays as tall as the frame: it draws what is in view.
    const double height = SurfaceHeightTwips(m_picture2->lines().size(), m_picture2->font());
    m_vscroll1->setMaximum(ScrollMaximum(height));
}

void CouplesWindow::showRows(int top, int bottom)
{
    // Half a pixel in twips, so that the rounding of the surface's place to whole
    // pixels leaves the line inside the frame.
    constexpr double Margin = TwipsPerPixel / 2 + 1;
    const int frameHeight = m_picture2->height();
    const int shownTop = -m_picture2->listTop();
    double value;
    if (top < shownTop)
        value = std::floor(PixelsToTwips(top) - Margin);
    else if (bottom > shownTop + frameHeight)
        value = std::ceil(PixelsToTwips(bottom - frameHeight) + Margin);
    else
        return;
    m_vscroll1->setValue(int(std::clamp<double>(value, m_vscroll1->minimum(), m_vscroll1->maximum())));
}

void CouplesWindow::buildCommands()
{
    const auto command = [this](const char *name, const QString &text, const QKeySequence &keys,
                                void (CouplesWindow::*handler)()) {
        auto *action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
        return action;
    };
    m_copy = command("v_kopioi", u"&Kopioi"_s, QKeySequence::Copy, &CouplesWindow::copy);
    m_remove = command("v_poista", u"&Poista"_s, QKeySequence(Qt::Key_Delete), &CouplesWindow::removeSelected);
    m_clear = command("v_tyhjenna", u"&Tyhjennä arkisto…"_s, QKeySequence(), &CouplesWindow::clearArchive);
    m_undo = command("v_kumoa", u"Kum&oa"_s, QKeySequence::Undo, &CouplesWindow::undo);
    m_export = command("v_vie", u"&Vie arkisto…"_s, QKeySequence(), &CouplesWindow::exportArchive);
    m_import = command("v_tuo", u"T&uo arkisto…"_s, QKeySequence(), &CouplesWindow::importArchive);
    auto *selectAll = new QAction(this);
    selectAll->setShortcut(QKeySequence::SelectAll);
    connect(selectAll, &QAction::triggered, m_picture2, &ArchiveSurface::selectAll);
    addAction(selectAll);
    // The Menu key and Shift+F10 open the context menu. Windows itself turns both
    // into the menu's event; elsewhere Qt leaves them to the program.
    if (QGuiApplication::platformName() != u"windows"_s) {
        auto *menuKeys = new QAction(this);
        menuKeys->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
        connect(menuKeys, &QAction::triggered, this, [this] { showContextMenu(keyboardMenuPos()); });
        addAction(menuKeys);
    }
    connect(m_picture2, &ArchiveSurface::selectionChanged, this, &CouplesWindow::updateCommands);
    updateCommands();
}

void CouplesWindow::setArchive(CouplesArchive *archive)
{
    m_archive = archive;
    updateCommands();
}

bool CouplesWindow::canChangeArchive() const
{
    return m_archive && m_archive->archiveChangeable();
}

// The commands are enabled by what the window holds; whether the archive can be
// changed at the moment is asked when one is used, and when the menu opens.
void CouplesWindow::updateCommands()
{
    const bool any = !m_picture2->lines().isEmpty();
    m_copy->setEnabled(any);
    m_remove->setEnabled(m_archive && m_picture2->hasSelection());
    m_clear->setEnabled(m_archive && any);
    m_undo->setEnabled(m_archive && !m_removals.empty());
    m_export->setEnabled(m_archive != nullptr);
    m_import->setEnabled(m_archive != nullptr);
}

void CouplesWindow::contextMenuEvent(QContextMenuEvent *event)
{
    showContextMenu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : keyboardMenuPos());
    event->accept();
}

QPoint CouplesWindow::keyboardMenuPos() const
{
    // Below the current couple when it is in view, else at the list's top left.
    QWidget *frame = m_picture2->parentWidget();
    const qsizetype current = m_picture2->currentRow();
    if (current >= 0) {
        const QRect row = m_picture2->rowRect(current);
        const QPoint below = m_picture2->mapTo(frame, QPoint(row.left() + row.height(), row.bottom()));
        if (frame->rect().contains(below))
            return frame->mapToGlobal(below);
    }
    return frame->mapToGlobal(QPoint(0, 0));
}

void CouplesWindow::showContextMenu(const QPoint &globalPos)
{
    updateCommands();
    const bool changeable = canChangeArchive();
    QMenu menu(this);
    menu.setObjectName(u"Form2Menu"_s);
    menu.addAction(m_copy);
    for (QAction *action : {m_remove, m_clear, m_undo}) {
        if (!changeable)
            action->setEnabled(false);
        menu.addAction(action);
    }
    menu.addSeparator();
    menu.addAction(m_export);
    if (!changeable)
        m_import->setEnabled(false);
    menu.addAction(m_import);
    PrepareEventLoop();
    const QPointer<CouplesWindow> self(this);
    menu.exec(globalPos);
    if (self)
        updateCommands();
}

void CouplesWindow::copy()
{
    // The selected couples, or all of them, one a line as they are shown.
    QList<qsizetype> rows = m_picture2->selectedRows();
    const QStringList &lines = m_picture2->lines();
    QStringList copied;
    if (rows.isEmpty()) {
        copied = lines;
    } else {
        for (const qsizetype row : std::as_const(rows))
            copied.append(lines[row]);
    }
    if (!copied.isEmpty())
        QGuiApplication::clipboard()->setText(copied.join(u'\n'));
}

void CouplesWindow::removeSelected()
{
    const QList<qsizetype> rows = m_picture2->selectedRows();
    if (rows.isEmpty())
        return;
    const QString question = rows.size() == 1
        ? u"Poistetaanko pari '%1' arkistosta?"_s.arg(m_picture2->lines()[rows.first()])
        : u"Poistetaanko %1 paria arkistosta?"_s.arg(rows.size());
    remove(rows, question);
}

void CouplesWindow::clearArchive()
{
    const QStringList &lines = m_picture2->lines();
    if (lines.isEmpty())
        return;
    QList<qsizetype> rows(lines.size());
    for (qsizetype row = 0; row < lines.size(); ++row)
        rows[row] = row;
    const QString question = lines.size() == 1
        ? u"Tyhjennetäänkö arkisto? Sen ainoa pari '%1' poistetaan."_s.arg(lines.first())
        : u"Tyhjennetäänkö arkisto? Kaikki %1 paria poistetaan."_s.arg(lines.size());
    remove(rows, question);
}

void CouplesWindow::remove(const QList<qsizetype> &rows, const QString &question)
{
    if (!canChangeArchive())
        return;
    const QPointer<CouplesWindow> self(this);
    const bool yes = AskYesNo(question, this);
    // The box waited for the user: the window may have closed meanwhile, or the
    // archive stopped taking changes (the main window closed, a run started).
    if (!self || !yes || !canChangeArchive())
        return;

    const QStringList shown = m_picture2->lines();
    m_archive->removeCouples(shown, rows);
    m_removals.push_back({shown, rows, false});
    showWithoutRows(shown, rows);
    updateCommands();
}

void CouplesWindow::showWithRows(const QStringList &shown, const QList<qsizetype> &rows)
{
    m_picture2->setLines(shown);
    sizeSurface();
    m_picture2->selectRows(rows, rows.first());
}

void CouplesWindow::showWithoutRows(const QStringList &shown, const QList<qsizetype> &rows)
{
    QStringList kept;
    kept.reserve(shown.size() - rows.size());
    auto removed = rows.cbegin();
    for (qsizetype row = 0; row < shown.size(); ++row) {
        if (removed != rows.cend() && *removed == row)
            ++removed;
        else
            kept.append(shown[row]);
    }
    m_picture2->setLines(kept);
    sizeSurface();
    // The couple that took the first removed one's place is the current one.
    if (!kept.isEmpty())
        m_picture2->selectRows({}, std::min(rows.first(), kept.size() - 1));
}

void CouplesWindow::undo()
{
    if (m_removals.empty() || !canChangeArchive())
        return;
    const Removal last = m_removals.back();
    m_removals.pop_back();
    if (last.imported) {
        // An import is taken back as a removal of what it added.
        m_archive->removeCouples(last.shown, last.rows);
        showWithoutRows(last.shown, last.rows);
    } else {
        m_archive->restoreCouples(last.shown, last.rows);
        showWithRows(last.shown, last.rows);
    }
    updateCommands();
}

void CouplesWindow::exportArchive()
{
    if (m_archive)
        m_archive->exportArchive(this);
}

void CouplesWindow::importArchive()
{
    if (!canChangeArchive())
        return;
    const QPointer<CouplesWindow> self(this);
    const QStringList added = m_archive->importArchive(this);
    if (!self || added.isEmpty())
        return;
    // The couples added follow what the window shows, selected and in view; the
    // import can be taken back as a removal can.
    QStringList shown = m_picture2->lines();
    QList<qsizetype> rows;
    rows.reserve(added.size());
    for (const QString &couple : added) {
        rows.append(shown.size());
        shown.append(couple);
    }
    m_removals.push_back({shown, rows, true});
    showWithRows(shown, rows);
    updateCommands();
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
                          event->angleDelta(), event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                          event->source());
    QCoreApplication::sendEvent(m_vscroll1, &forwarded);
    event->setAccepted(forwarded.isAccepted());
}

void CouplesWindow::bringToFront()
{
    ShowTopLevel(this);
    raise();
    activateWindow();
}

CouplesWindow *OpenCouplesWindow(const QString &archive99Text, CouplesArchive *archive)
{
    if (g_loaded) {
        g_loaded->setArchive(archive);
        g_loaded->bringToFront();
        return g_loaded;
    }
    g_loaded = new CouplesWindow(archive99Text);
    g_loaded->setArchive(archive);
    g_loaded->Load();
    return g_loaded;
}

CouplesWindow *LoadedCouplesWindow()
{
    return g_loaded;
}
