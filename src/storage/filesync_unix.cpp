// Syncs and links on Unix: fsync on the file and on its folder, link(2).
#include "storage/filesync.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool SyncDescriptor(int fd)
{
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

bool SyncFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Any descriptor of the file syncs it; a file the user may write but not read is
    // opened for writing, which changes nothing in it.
    int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 && errno == EACCES)
        fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    return SyncDescriptor(fd);
}

bool SyncOpenFile(QFile &file)
{
#ifdef Q_OS_LINUX
    return ::fdatasync(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

void SyncFolderOf(const QString &path)
{
    // The folder as the path names it ("." for a bare name), so a working folder whose
    // path is no text is still the one synced.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
    SyncDescriptor(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

LinkResult LinkFile(const QString &existing, const QString &newName)
{
    const QByteArray from = QFile::encodeName(existing);
    struct stat info;
    if (::lstat(from.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return LinkResult::CannotLink;
    // linkat without AT_SYMLINK_FOLLOW: the name itself, never what a link names.
    if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(newName).constData(), 0) == 0)
        return LinkResult::Linked;
    return errno == EEXIST ? LinkResult::NameTaken : LinkResult::CannotLink;
}
