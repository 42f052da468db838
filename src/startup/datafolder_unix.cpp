// A folder's path on Unix desktops: the path's own bytes, so that a folder whose name
// is not UTF-8 is still made, entered and named exactly.
#include "startup/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsFolder(const QByteArray &path)
{
    struct stat info;
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

FolderPath FolderPath::fromText(const QString &text)
{
    return {text, QFile::encodeName(text)};
}

bool FolderPath::makePath() const
{
    // mkdir -p on the path's own bytes.
    for (qsizetype slash = native.indexOf('/', 1);; slash = native.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? native : native.first(slash);
        if (!part.isEmpty() && !part.endsWith('/') && ::mkdir(part.constData(), 0777) != 0 && !IsFolder(part))
            return false;
        if (slash < 0)
            return IsFolder(native);
    }
}

bool FolderPath::enter() const
{
    return ::chdir(native.constData()) == 0;
}

FolderPath UserDataFolderPath()
{
#ifdef Q_OS_DARWIN
    return FolderPath::fromText(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
#else
    // The variables' own bytes: decoded to text, a byte that is not UTF-8 would no
    // longer name the folder the variable names.
    QByteArray base = qgetenv("XDG_DATA_HOME");
    if (!base.startsWith('/')) {
        QByteArray home = qgetenv("HOME");
        if (home.isEmpty())
            home = QFile::encodeName(QDir::homePath());
        base = home + "/.local/share";
    }
    while (base.size() > 1 && base.endsWith('/'))
        base.chop(1);
    const QByteArray native = base + '/' + QFile::encodeName(QCoreApplication::applicationName());
    return {QFile::decodeName(native), native};
#endif
}
