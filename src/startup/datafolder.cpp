#include "startup/datafolder.h"

#include "core/platformfacts.h"
#include "storage/fileidentity.h"
#include "storage/fileio.h"
#include "storage/homesettings.h"
#include "storage/settingsrecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString Native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool Present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The note, in the data folder, that the home folder's hurmila.ini is still to be
// brought in: it was there but could not be read when the data folder got a
// hurmila.ini of its own.
constexpr QStringView HomeSettingsPendingName = u"hurmila.ini.home";

enum class HomeSettings {
    Done,       // brought in now, or nothing (more) to bring in
    Unreadable, // there but not readable: brought in at a later start, once it is
    NotWritten, // read, but the data folder's hurmila.ini could not be written
};

// Brings `homeFolder`'s hurmila.ini into `dataFolder`, once: the home folder is where
// menu starts without the option kept the settings and couples. This decides when;
// the reading and writing are BringInHomeSettingsFile's. The home folder's file is
// only read.
// - When `dataFolder` has no hurmila.ini, the home one is copied in byte for byte,
//   under the lock a save takes; a file that a window saves there meanwhile is kept.
// - When the home file is there but cannot be read (or is far too large to be one),
//   HomeSettingsPendingName is left in `dataFolder`. While it is there, each start
//   tries again; once the home file reads, its couples that the data folder's archive
//   lacks are added to it, through the settings' own save (its lock and merge), the
//   data folder's greeting switch is kept, and the note is removed.
// - Otherwise the home file is no longer looked at.
HomeSettings BringInHomeSettings(const QString &dataFolder, const QString &homeFolder)
{
    const QDir data(dataFolder);
    const QString target = data.filePath(SettingsFileName.toString());
    const QString pending = data.filePath(HomeSettingsPendingName.toString());
    const bool due = Present(pending);
    if (Present(target) && !due)
        return HomeSettings::Done;
    const std::optional<FileIdentity> dataIdentity = IdentityOfFile(dataFolder);
    if (dataIdentity && dataIdentity == IdentityOfFile(homeFolder))
        return HomeSettings::Done;

    switch (BringInHomeSettingsFile(data, homeFolder,
                                    due ? HomeSettingsWay::MergeIntoPresent : HomeSettingsWay::CopyIfMissing)) {
    case HomeSettingsBrought::Missing:
        if (due)
            QFile::remove(pending);
        return HomeSettings::Done;
    case HomeSettingsBrought::Unreadable:
        // The session's own saves will give the data folder a hurmila.ini; the note
        // keeps the home file from being forgotten then.
        if (!due)
            WriteFileBytes(pending, {});
        return HomeSettings::Unreadable;
    case HomeSettingsBrought::NotWritten:
        return HomeSettings::NotWritten;
    case HomeSettingsBrought::Brought:
        break;
    }
    if (due)
        QFile::remove(pending);
    return HomeSettings::Done;
}

} // namespace

void NameProgramForQt()
{
    QCoreApplication::setApplicationName(ApplicationName.toString());
    QCoreApplication::setOrganizationName(QString());
}

QString UserDataFolder()
{
    return UserDataFolderPath().text;
}

QStringList EnterDataFolder(const FolderPath &folder, const QString &homeFolder)
{
    const QString stay = u" Tiedostot pidetään kansiossa '%1'."_s.arg(Native(QDir::currentPath()));
    if (folder.text.isEmpty())
        return {u"Käyttäjän omaa kansiota ei löytynyt."_s + stay};
    if (!folder.makePath())
        return {u"Kansiota '%1' ei voitu luoda."_s.arg(Native(folder.text)) + stay};
    if (!folder.enter())
        return {u"Kansiota '%1' ei voitu ottaa käyttöön."_s.arg(Native(folder.text)) + stay};
    // From here on the folder is the working folder: its files are named relative to
    // it, which names them exactly whatever the bytes of its path.
    const QString homeFile = Native(QDir(homeFolder).filePath(SettingsFileName.toString()));
    switch (BringInHomeSettings(u"."_s, homeFolder)) {
    case HomeSettings::Done:
        return {};
    case HomeSettings::Unreadable:
        return {u"Tiedostoa '%1' ei voitu lukea. Se tuodaan kansioon '%2', kun sen voi lukea."_s.arg(
            homeFile, Native(folder.text))};
    case HomeSettings::NotWritten:
        break;
    }
    return {u"Tiedostoa '%1' ei voitu kopioida kansioon '%2'."_s.arg(homeFile, Native(folder.text))};
}
