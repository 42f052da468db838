#pragma once

#include "core/calcstate.h"
#include "storage/settings.h"

#include <QDir>
#include <QString>

#include <functional>

// A window's state with what its load found beside it, for tests that load and save
// the settings file as several windows would.
struct WindowState : CalcState
{
    LoadedSettings loaded;
};

inline bool LoadSettings(WindowState &state, const QDir &directory = QDir())
{
    SettingsRecord record;
    const bool checked = LoadSettings(record, state.loaded, directory);
    state.greetingEnabled = record.greetingEnabled;
    state.archive99Text = record.archive99Text;
    return checked;
}

inline bool SaveSettings(const WindowState &state, const QDir &directory,
                         const std::function<void(const QString &)> &showMessage, const LockWait &waiting = {},
                         SaveSession *session = nullptr)
{
    return SaveSettings({state.greetingEnabled, state.archive99Text}, state.loaded, directory, showMessage, waiting,
                        session);
}
