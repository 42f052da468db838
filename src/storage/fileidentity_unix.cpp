// A file's identity on Unix (and on a web page's file system): its device and inode.
#include "storage/fileidentity.h"

#include <QFile>

#include <sys/stat.h>

std::optional<FileIdentity> IdentityOfFile(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

bool IsLinkedPath(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISLNK(info.st_mode) || (!S_ISDIR(info.st_mode) && info.st_nlink > 1);
}
