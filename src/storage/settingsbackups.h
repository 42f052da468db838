#pragma once

#include <QByteArrayView>
#include <QDir>
#include <QString>
#include <QStringView>

// The backups of the settings file, each hurmila.ini as it was before a save replaced
// it: hurmila.ini.bak, hurmila.ini.bak.1, hurmila.ini.bak.2, … A new one takes the
// number after the highest that a name of that form in the folder holds, so the
// newest has the highest number, and it is made new: no name that is taken (by a
// file, a folder or a link, even one naming nothing) is replaced or written through.
//
// The program lists the backups it made in hurmila.ini.backups, each with the
// identity (storage/backupidentity.h), the size and the time of the file it made under
// that name, and keeps the newest SettingsBackupsKept of them: an older one goes when a
// new one is made, and only while its name still holds the very file the program made
// there. A file it did not make (a backup of an older version, a user's copy, a file
// put in the place of one of its own) is never removed, and no number of them stops a
// backup.

inline constexpr QStringView SettingsBackupName = u"hurmila.ini.bak";
inline constexpr QStringView SettingsBackupListName = u"hurmila.ini.backups";
inline constexpr int SettingsBackupsKept = 5;

// Keeps `bytes`, the settings file's, as a new backup in `directory`, forced to the
// disk with its folder before this returns. Given `linkFrom`, the settings file's
// path, the file itself takes the backup's name as well (a hard link: nothing is
// copied), for a save that then puts a new file in its place; without it, or where
// the file is a symbolic link or the file system cannot link, `bytes` are written to a
// new file. The program's backups beyond the newest SettingsBackupsKept then go.
// Returns the name used, or an empty text when no backup could be kept (nothing is
// left of it).
QString KeepSettingsBackup(const QDir &directory, QByteArrayView bytes, const QString &linkFrom = {});
