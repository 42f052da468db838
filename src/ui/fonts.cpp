/*
 * Maps the design's four face names to substitutes in Qt's application-wide font table, and builds
 * fonts that keep the design's name.
 */
#include "ui/fonts.h"

using namespace Qt::StringLiterals;

void RegisterFontSubstitutes()
{
    QFont::insertSubstitution(u"Arial"_s, u"Liberation Sans"_s);
    QFont::insertSubstitution(u"MS Sans Serif"_s, u"Liberation Sans"_s);
    QFont::insertSubstitution(u"Courier New"_s, u"Liberation Mono"_s);
    QFont::insertSubstitution(u"Times New Roman"_s, u"Liberation Serif"_s);
}

QFont DesignFont(const QString &family, double points, FontStyle style)
{
    QFont font(family);
    font.setPointSizeF(points);
    // BoldItalic counts as bold too; only Regular is not.
    font.setBold(style != FontStyle::Regular);
    font.setItalic(style == FontStyle::BoldItalic);
    return font;
}
