// Syncs and links on a web page: the page's file system lives in memory and is
// stored by the page itself, so there is nothing to sync, and it has no links.
#include "storage/filesync.h"

bool SyncFile(const QString &)
{
    return true;
}

bool SyncOpenFile(QFile &)
{
    return true;
}

void SyncFolderOf(const QString &)
{
}

LinkResult LinkFile(const QString &, const QString &)
{
    return LinkResult::CannotLink;
}
