// A backup's identity on a disk: the file's own, which a copy never has.
#include "storage/backupidentity.h"

std::optional<FileIdentity> BackupIdentity(const QString &path)
{
    return IdentityOfFile(path);
}
