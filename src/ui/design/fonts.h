#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <functional>

// The window design names the fonts "MS Sans Serif", "Arial", "Courier New" and
// "Times New Roman". Windows has them; elsewhere free faces with the same metrics
// stand in for them.
struct FontStandIn
{
    QString family;  // as the design names it
    QString standIn; // the face drawn where the design's face is missing
};

// The stand-ins for those of the design's faces that `installed` does not report.
QList<FontStandIn> MissingFontStandIns(const std::function<bool(const QString &family)> &installed);

// Qt's own default face on Windows is the system's dialog face, "MS Shell Dlg 2"
// (its older name "MS Shell Dlg"), which Windows maps to its sans-serif dialog face.
// Wine maps it to a face it may not have and draws a serif instead. The stand-in for
// such a face under Wine, or an empty text for any other face.
QString WineDialogFaceStandIn(const QString &family);

// Registers the stand-ins for the design's faces that the font database lacks, so
// that a face of the system always wins over a stand-in. On a web page the stand-ins
// are the page's own files (BuiltInFontFolder), added to the font database first. Under Wine, Qt's
// own texts (menus, message and input boxes) get the dialog face's stand-in too;
// Windows keeps its own. Call once the application exists and before the first widget
// does, so every font resolves through the table.
void RegisterFontSubstitutes();

enum class FontStyle { Regular, Bold, BoldItalic };

// A font of the design: family, size in points (fractional, as designed) and style.
QFont DesignFont(const QString &family, double points, FontStyle style);
