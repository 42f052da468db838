#include "ui/platform/appicon.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QSize>
#include <QString>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The sizes, in pixels, of the program's icon set: the PNG renderings compiled in and
// installed in the desktop's icon theme. The build passes its list of them
// (hurmila_icon_sizes in src/ui/CMakeLists.txt).
constexpr int HurmilaIconSizes[] = {HURMILA_ICON_SIZES};

// Adding a picture to an icon decodes it, and the first frame needs none of them
// (X11 reads the set when the window is made, Wayland and the offscreen platform
// never): this engine builds the set at its first use and hands every question to
// it, so the icon behaves as the set itself. Its copies share the one set.
class DeferredIconEngine final : public QIconEngine
{
public:
    DeferredIconEngine()
        : m_set(std::make_shared<Set>())
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        set().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return set().pixmap(size, 1.0, mode, state);
    }
    // Asked for by QIcon::pixmap with the device size of a size at `scale`, so that
    // size is the device size / scale, rounded.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (!(scale > 1.0))
            return pixmap(size, mode, state);
        return set().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return set().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return set().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return u"hurmila"_s; }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    struct Set
    {
        QIcon icon;
        bool built = false;
    };

    const QIcon &set()
    {
        if (!m_set->built) {
            // Only PNGs: Qt's SVG icon engine keeps one added picture per mode, so it
            // would drop the hand-drawn 32 px icon, and the set reaches 256 px anyway.
            for (int size : HurmilaIconSizes)
                m_set->icon.addFile(u":/hurmila/icons/hurmila-%1.png"_s.arg(size), QSize(size, size));
            m_set->built = true;
        }
        return m_set->icon;
    }

    std::shared_ptr<Set> m_set;
};

QIcon *g_shared = nullptr;

} // namespace

QIcon HurmilaIcon()
{
    // One set for the application and its windows, which goes with the application,
    // while the window system its pictures belong to is still there.
    if (!g_shared) {
        g_shared = new QIcon(new DeferredIconEngine);
        qAddPostRoutine([] {
            delete g_shared;
            g_shared = nullptr;
        });
    }
    return *g_shared;
}

void UseHurmilaIcon()
{
    if (QGuiApplication::windowIcon().cacheKey() != HurmilaIcon().cacheKey())
        QGuiApplication::setWindowIcon(HurmilaIcon());
}
