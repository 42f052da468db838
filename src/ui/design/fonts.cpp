#include "ui/design/fonts.h"

#include "core/platformfacts.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>

using namespace Qt::StringLiterals;

QList<FontStandIn> MissingFontStandIns(const std::function<bool(const QString &family)> &installed)
{
    // Debian's fonts-liberation faces share the widths of the design's faces, so
    // the window's fixed layout fits their text too.
    const FontStandIn standIns[] = {
        {u"MS Sans Serif"_s, u"Liberation Sans"_s},
        {u"Arial"_s, u"Liberation Sans"_s},
        {u"Courier New"_s, u"Liberation Mono"_s},
        {u"Times New Roman"_s, u"Liberation Serif"_s},
    };
    QList<FontStandIn> missing;
    for (const FontStandIn &standIn : standIns) {
        if (!installed(standIn.family))
            missing.append(standIn);
    }
    return missing;
}

QString WineDialogFaceStandIn(const QString &family)
{
    // Face names are the system's: letter case does not count.
    if (family.compare(u"MS Shell Dlg 2"_s, Qt::CaseInsensitive) == 0
        || family.compare(u"MS Shell Dlg"_s, Qt::CaseInsensitive) == 0)
        return u"Liberation Sans"_s;
    return QString();
}

namespace {

// Under Wine: the application's font, and those Qt gives kinds of control of its own
// (menus, message boxes, tool tips), drawn in the stand-in where they name the
// dialog face. Qt registers that face as a family of its own, so a substitution
// alone would never be asked for.
void UseWineDialogFaceStandIn()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || !RunningUnderWine())
        return;
    const QFont applicationFont = QApplication::font();
    const char *const themed[] = {
        // clang-format off
        "QMenu", "QMenuBar", "QMenuItem", "QMessageBox", "QLabel", "QTipLabel", "QStatusBar",
        "QMdiSubWindowTitleBar", "QDockWidgetTitle", "QPushButton", "QCheckBox", "QRadioButton",
        "QToolButton", "QAbstractItemView", "QListView", "QHeaderView", "QComboMenuItem", "QComboLineEdit",
        "QSmallFont", "QMiniFont",
        // clang-format on
    };
    for (const char *className : themed) {
        QFont font = QApplication::font(className);
        const QString standIn = WineDialogFaceStandIn(font.family());
        // A kind without a font of its own has the application's, changed below.
        if (font == applicationFont || standIn.isEmpty() || !QFontDatabase::hasFamily(standIn))
            continue;
        font.setFamily(standIn);
        QApplication::setFont(font, className);
    }
    const QString standIn = WineDialogFaceStandIn(applicationFont.family());
    if (!standIn.isEmpty() && QFontDatabase::hasFamily(standIn)) {
        QFont font = applicationFont;
        font.setFamily(standIn);
        QApplication::setFont(font);
    }
}

} // namespace

void RegisterFontSubstitutes()
{
    // A page has no fonts of the system: the stand-ins are the page's own files.
    if (const QString folder = BuiltInFontFolder(); !folder.isEmpty()) {
        const QDir builtIn(folder);
        for (const QString &name : builtIn.entryList(QDir::Files))
            QFontDatabase::addApplicationFont(builtIn.filePath(name));
    }
    const auto installed = [](const QString &family) { return QFontDatabase::hasFamily(family); };
    for (const FontStandIn &standIn : MissingFontStandIns(installed)) {
        if (!QFont::substitutes(standIn.family).contains(standIn.standIn))
            QFont::insertSubstitution(standIn.family, standIn.standIn);
    }
    UseWineDialogFaceStandIn();
}

QFont DesignFont(const QString &family, double points, FontStyle style)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(style != FontStyle::Regular);
    font.setItalic(style == FontStyle::BoldItalic);
    return font;
}
