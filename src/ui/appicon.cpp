#include "ui/appicon.h"

#include <QSize>
#include <QString>

using namespace Qt::StringLiterals;

namespace {

// The sizes, in pixels, of the program's icon set: the PNG renderings compiled in and
// installed in the desktop's icon theme. The build passes its list of them
// (hurmila_icon_sizes in src/ui/CMakeLists.txt).
constexpr int HurmilaIconSizes[] = {HURMILA_ICON_SIZES};

} // namespace

QIcon HurmilaIcon()
{
    // Only PNGs: Qt's SVG icon engine keeps one added picture per mode, so it would
    // drop the hand-drawn 32 px icon, and the set reaches 256 px anyway.
    QIcon icon;
    for (int size : HurmilaIconSizes)
        icon.addFile(u":/hurmila/icons/hurmila-%1.png"_s.arg(size), QSize(size, size));
    return icon;
}
