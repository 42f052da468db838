#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What LoadSettings found in hurmila.ini, kept for the saves that follow: the
// archive as it was read (whatever follows it in the window's archive the window
// added), and whether a settings file existed that could not be read (it is then
// never replaced).
struct LoadedSettings
{
    QString archive99Loaded;
    bool settingsUnreadable = false;
    // The file's bytes and switch as loaded, and whether they were one clean record in
    // the program's own encoding: a save that finds the same bytes again need not read
    // them again, and writes nothing when nothing changed.
    QByteArray settingsBytesLoaded;
    qint16 greetingLoaded = 0;
    bool settingsLoadedClean = false;
    // The couples the load brought in from journals left by windows that ended
    // without saving (they follow the loaded archive in the window's archive), the
    // journals it took them from, and where the window's archive ended after the load
    // (what follows is this window's).
    QStringList archive99FromJournals;
    QStringList journalsShown;
    qsizetype archive99LoadEnd = 0;
};
