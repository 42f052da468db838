#pragma once

#include "storage/fileidentity.h"

#include <QString>

#include <optional>

// The identity a settings backup is listed with in hurmila.ini.backups, by which the
// program knows that a name still holds the very file it made there. On a disk it is
// the file's own (storage/fileidentity.h). A web page reads its stored files back into
// new files at every load, so there it is what a load keeps: a digest of the file's
// bytes (device 0).
std::optional<FileIdentity> BackupIdentity(const QString &path);
