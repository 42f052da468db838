// A backup's identity on a web page: the first 64 bits of the SHA-256 of its bytes. The
// page's files are made anew from the browser's storage at each load, with new inode
// numbers, so only the bytes (and the size and time beside them in the list) tell
// that a name still holds the backup the program made there.
#include "storage/backupidentity.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

std::optional<FileIdentity> BackupIdentity(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return FileIdentity{0, qFromBigEndian<quint64>(hash.resultView().data())};
}
