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

    // Makes the folder, and the folders above it that are missing (mkdir -p). True
    // when it is a folder afterwards.
    bool makePath() const;
    // Makes the folder the working folder. False when it cannot be entered.
    bool enter() const;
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
// missing, then brings in `homeFolder`'s hurmila.ini, once: copied when the data
// folder has none, and, when it cannot be read yet, its couples merged in at a later
// start that can read it (the rules are BringInHomeSettings's, datafolder.cpp). Returns
// the messages for the user, in Finnish, of whatever went wrong; none when all went
// well. A folder that cannot be made or entered leaves the working folder as it was,
// and the message says so.
QStringList EnterDataFolder(const FolderPath &folder, const QString &homeFolder);
inline QStringList EnterDataFolder(const QString &folder, const QString &homeFolder)
{
    return EnterDataFolder(FolderPath::fromText(folder), homeFolder);
}
