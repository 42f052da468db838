#pragma once

#include <QString>

class QFile;

// Forcing what was written to the disk, so that a power cut after a save finds it
// there, and giving a file a second name. One implementation a platform.

// Forces the content of the file at `path` to the disk. False when it cannot be
// opened or the system reports the sync failed.
bool SyncFile(const QString &path);

// Forces the content of an open file to the disk (its data; on Linux its size too,
// not its times).
bool SyncOpenFile(QFile &file);

// Forces the folder that holds `path` to the disk, so that a name just made, renamed
// or removed in it is still so after a power cut. Windows has no such sync (its file
// system logs the changes of names itself): there, and on a page, it does nothing.
void SyncFolderOf(const QString &path);

enum class LinkResult {
    Linked,     // `newName` names the file now too
    NameTaken,  // something (a file, a link, a folder) has that name already: nothing changed
    CannotLink, // not a regular file (a symbolic link is never linked), or the file system has no links
};

// Gives the regular file at `existing` the new name `newName` as well (a hard link),
// made new: a name that is taken is never replaced or written through.
LinkResult LinkFile(const QString &existing, const QString &newName);
