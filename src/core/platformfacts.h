#pragma once

#include <QString>
#include <QStringView>

// What differs between the platforms in a line: each fact here, the branches of the
// whole implementations in files named for their platform.

// The program's name for Qt, which names its data folder: "Hurmila" on Windows, where
// program folders are capitalised, "hurmila" elsewhere.
#ifdef Q_OS_WIN
inline constexpr QStringView ApplicationName = u"Hurmila";
#else
inline constexpr QStringView ApplicationName = u"hurmila";
#endif

// Whether the settings are saved after every change instead of when the main window
// closes: on a web page, which is never closed the way a window is (and keeps no
// journal, since every change is saved at once).
#ifdef Q_OS_WASM
inline constexpr bool SettingsSavedAtEveryChange = true;
#else
inline constexpr bool SettingsSavedAtEveryChange = false;
#endif

// How many pairs a window's run goes between looks at the clock that paces its
// events (run/eventpacer.h): every pair where the clock is cheap to read, every 16th
// on a page, where a reading is a call out to JavaScript costing a tenth of a pair.
#ifdef Q_OS_WASM
inline constexpr int RunClockStride = 16;
#else
inline constexpr int RunClockStride = 1;
#endif

// The folder the install puts the list files in, found from the running program's
// own folder (on a web page, the program's own resources). Needs the application
// object.
QString InstalledListFolder();

// The folder of Qt's own translations: beside the program on Windows (the zip's
// translations/), built into the program on a page, Qt's own folder elsewhere.
QString QtTranslationFolder();

// The folder of the fonts the program brings with it: on a page, which has no fonts
// of the system, the stand-ins for the design's faces (the page's files, written
// there before the program starts); empty elsewhere.
QString BuiltInFontFolder();

// Whether the program runs under Wine rather than on Windows itself (false on other
// systems).
bool RunningUnderWine();
