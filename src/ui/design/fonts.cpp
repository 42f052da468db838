#include "ui/design/fonts.h"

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

void RegisterFontSubstitutes()
{
#ifdef Q_OS_WASM
    // A page has no fonts of the system: the stand-ins are built into the program.
    const QDir builtIn(u":/hurmila/fonts"_s);
    for (const QString &name : builtIn.entryList(QDir::Files))
        QFontDatabase::addApplicationFont(builtIn.filePath(name));
#endif
    const auto installed = [](const QString &family) { return QFontDatabase::hasFamily(family); };
    for (const FontStandIn &standIn : MissingFontStandIns(installed)) {
        if (!QFont::substitutes(standIn.family).contains(standIn.standIn))
            QFont::insertSubstitution(standIn.family, standIn.standIn);
    }
}

QFont DesignFont(const QString &family, double points, FontStyle style)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(style != FontStyle::Regular);
    font.setItalic(style == FontStyle::BoldItalic);
    return font;
}
