#include "ui/design/designpalette.h"

#include <QStyle>
#include <QStyleFactory>

#include <memory>

using namespace Qt::StringLiterals;

const QPalette &DesignPalette()
{
    // Fusion's standard palette is the same light one whatever the desktop's scheme;
    // the style is made here only for it, so the application's own style is untouched.
    static const QPalette palette = [] {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_s));
        return fusion ? fusion->standardPalette() : QPalette(QColor(239, 239, 239));
    }();
    return palette;
}

void ApplyDesignPalette(QWidget *widget)
{
    widget->setPalette(DesignPalette());
}
