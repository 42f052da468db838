#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

// A folder as the file system names it. On Unix a path is a string of bytes, and a
// path that is not UTF-8 has no QString that gives its bytes back: the bytes are
// kept beside the text, which is for messages. Elsewhere the text is the path.
struct FolderPath
{
    QString text;
    QByteArray native; // on Unix the path's own bytes; empty elsewhere

    static FolderPath fromText(const QString &text);
};

// Names the program for Qt: application name ApplicationName ("hurmila", "Hurmila" on
// Windows), no organisation, so that the user's data folder does not depend on the
// name the program was started by.
void NameProgramForQt();

// The user's own folder for the program's files, where a start with --data-folder
// works; asked for after NameProgramForQt(). On Linux $XDG_DATA_HOME/hurmila, the
// variable taken byte for byte, and only when it names an absolute path, as the XDG
// base-directory rules say: when it is unset, empty or relative,
// ~/.local/share/hurmila. Elsewhere Qt's application data folder
// (QStandardPaths::AppDataLocation), on Windows %APPDATA%\Hurmila. Empty when the
// system names no such folder.
FolderPath UserDataFolderPath();
// The same as text, for the help.
QString UserDataFolder();

// Makes `folder` the working folder, creating it (and the folders above it) when
// missing, then brings in `homeFolder`'s hurmila.ini (BringInHomeSettings). Returns
// the messages for the user, in Finnish, of whatever went wrong; none when all went
// well. A folder that cannot be made or entered leaves the working folder as it was,
// and the message says so.
QStringList EnterDataFolder(const FolderPath &folder, const QString &homeFolder);
inline QStringList EnterDataFolder(const QString &folder, const QString &homeFolder)
{
    return EnterDataFolder(FolderPath::fromText(folder), homeFolder);
}

// The note, in the data folder, that the home folder's hurmila.ini is still to be
// brought in: it was there but could not be read when the data folder got a
// hurmila.ini of its own.
inline constexpr QStringView HomeSettingsPendingName = u"hurmila.ini.home";

enum class HomeSettings {
    Done,       // brought in now, or nothing (more) to bring in
    Unreadable, // there but not readable: brought in at a later start, once it is
    NotWritten, // read, but the data folder's hurmila.ini could not be written
};

// Brings `homeFolder`'s hurmila.ini into `dataFolder`, once: the home folder is where
// menu starts without the option kept the settings and couples. The home folder's
// file is only read.
// - When `dataFolder` has no hurmila.ini, the home one is copied in byte for byte,
//   under the lock a save takes; a file that a window saves there meanwhile is kept.
// - When the home file is there but cannot be read (or is far too large to be one),
//   HomeSettingsPendingName is left in `dataFolder`. While it is there, each start
//   tries again; once the home file reads, its couples that the data folder's archive
//   lacks are added to it, through the settings' own save (its lock and merge), the
//   data folder's greeting switch is kept, and the note is removed.
// - Otherwise the home file is no longer looked at.
HomeSettings BringInHomeSettings(const QString &dataFolder, const QString &homeFolder);
