#include "storage/homesettings.h"

#include "core/archive.h"
#include "storage/fileio.h"
#include "storage/settings.h"
#include "storage/settingslock.h"
#include "storage/settingsrecord.h"
#include "storage/settingsstore.h"
#include "storage/textfile.h"

#include <QFileInfo>

namespace {

// Adds the home archive's couples that the data folder's archive lacks, after its
// own, through the settings' save: under its lock, merged with whatever a window
// saved meanwhile. The data folder's greeting switch stays.
bool MergeHomeArchive(const QDir &dataFolder, const QByteArray &homeBytes)
{
    SettingsStore store(dataFolder, false);
    SettingsRecord record;
    store.load(record);
    if (store.loadedSettings().settingsUnreadable)
        return false;
    const QString home = ParseSettingsBytes(homeBytes).record.archive99Text;
    // After what the load holds (journals left by ended windows included, so that
    // none of theirs is taken for a removal).
    const QString before = record.archive99Text;
    record.archive99Text = MergedArchive(before, QString(), home);
    return record.archive99Text == before || store.save(record, {});
}

// Writes `bytes` as directory/hurmila.ini under the lock a save takes, unless a file
// of that name is there by then (a window saved meanwhile): that one is kept. True
// when the file is there afterwards.
bool WriteSettingsIfMissing(const QDir &directory, const QByteArray &bytes)
{
    SettingsLock lock(directory, {});
    const QString path = directory.filePath(SettingsFileName.toString());
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && !lock.madeSettingsFile())
        return true;
    if (WriteFileBytes(path, bytes))
        return true;
    lock.dropMadeFile();
    return false;
}

} // namespace

HomeSettingsBrought BringInHomeSettingsFile(const QDir &dataFolder, const QString &homeFolder, HomeSettingsWay way)
{
    const QString source = QDir(homeFolder).filePath(SettingsFileName.toString());
    const QFileInfo sourceInfo(source);
    const FileBytesRead home = sourceInfo.exists() && !sourceInfo.isFile()
        ? FileBytesRead{} // a folder of that name: nothing to bring in
        : ReadFileBytes(source, SettingsFileMaxBytes);
    switch (home.status) {
    case FileBytesRead::Status::Missing:
        return HomeSettingsBrought::Missing;
    case FileBytesRead::Status::Unreadable:
    case FileBytesRead::Status::TooLarge:
        return HomeSettingsBrought::Unreadable;
    case FileBytesRead::Status::Read:
        break;
    }

    // A copy under the lock a save takes, and looked at again inside it: a window
    // that saved meanwhile keeps its file. Into a file the data folder has of its own,
    // the home file's couples are merged instead, where that is asked for.
    const QFileInfo target(dataFolder.filePath(SettingsFileName.toString()));
    const bool present = target.exists() || target.isSymLink();
    const bool brought = way == HomeSettingsWay::MergeIntoPresent && present
        ? MergeHomeArchive(dataFolder, home.bytes)
        : WriteSettingsIfMissing(dataFolder, home.bytes);
    return brought ? HomeSettingsBrought::Brought : HomeSettingsBrought::NotWritten;
}
