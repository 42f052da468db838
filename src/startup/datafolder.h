#pragma once

#include <QString>
#include <QStringList>

// The user's own folder for the program's files, where a start with --data-folder
// works: Qt's application data folder (QStandardPaths::AppDataLocation), on Linux
// ~/.local/share/hurmila (following XDG_DATA_HOME), on Windows %APPDATA%\Hurmila.
// Names the program for Qt first (application name "hurmila", "Hurmila" on Windows,
// no organisation), so the folder does not depend on the name the program was
// started by. Empty when the system names no such folder.
QString UserDataFolder();

// Makes `folder` the working folder, creating it (and the folders above it) when
// missing, then brings in `homeFolder`'s hurmila.ini (BringInHomeSettings). Returns
// the messages for the user, in Finnish, of whatever went wrong; none when all went
// well. A folder that cannot be made or entered leaves the working folder as it was,
// and the message says so.
QStringList EnterDataFolder(const QString &folder, const QString &homeFolder);

// Copies `homeFolder`'s hurmila.ini into `dataFolder` when `dataFolder` holds no
// hurmila.ini of its own: the home folder is where menu starts without the option
// kept the settings and couples. The home folder's file is only read. An existing file in `dataFolder`
// is never replaced, also when a window saves into it at the same time. False when a
// copy was due and could not be made (nothing is then written).
bool BringInHomeSettings(const QString &dataFolder, const QString &homeFolder);
