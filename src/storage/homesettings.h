#pragma once

#include <QDir>
#include <QString>

// Bringing the hurmila.ini of the home folder, where starts without --data-folder keep
// the settings and couples, into the data folder. The home folder's file is only read.

enum class HomeSettingsWay {
    CopyIfMissing,    // copied when the data folder has no hurmila.ini; one there is kept as it is
    MergeIntoPresent, // the same, but one there gains the home archive's couples it lacks
};

enum class HomeSettingsBrought {
    Brought,    // copied or merged in, or nothing there was to change
    Missing,    // the home folder has no hurmila.ini (or a folder of that name)
    Unreadable, // there but not readable, or far too large to be one
    NotWritten, // read, but the data folder's hurmila.ini could not be written
};

// Brings `homeFolder`'s hurmila.ini into `dataFolder`:
// - when `dataFolder` has none, the home one is copied in byte for byte, under the
//   lock a save takes; a file that a window saves there meanwhile is kept;
// - when it has one and `way` is MergeIntoPresent, the home archive's couples that the
//   data folder's archive lacks are added after its own, through the settings' own
//   save (its lock and merge, with whatever a window saved meanwhile and the journals
//   of ended windows); the data folder's greeting switch stays.
HomeSettingsBrought BringInHomeSettingsFile(const QDir &dataFolder, const QString &homeFolder, HomeSettingsWay way);
