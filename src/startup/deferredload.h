#pragma once

#include <QtGlobal>

#include <optional>

struct CalcState;
class SettingsStore;

// A large settings file left to be read once the window has appeared: a 5 MB
// archive's reading and decoding then come after the first frame, not before it.
// Until finish() the state holds no settings, so everything that reads or writes them
// finishes the load first.
class DeferredSettingsLoad
{
public:
    // Leaves the store's load of the state for finish() and returns the greeting
    // switch, when the store's hurmila.ini is large (a megabyte or more) and its switch,
    // read from its first bytes by the same rules, is not 1 (a greeting needs the
    // archive at once). Otherwise it leaves nothing and returns nothing: the caller
    // loads as always.
    std::optional<qint16> defer(CalcState &state, SettingsStore &settings);

    // Whether a load was left and not finished yet.
    bool pending() const { return m_state != nullptr; }
    // Runs the load left; true when there was one.
    bool finish();

private:
    CalcState *m_state = nullptr;
    SettingsStore *m_settings = nullptr;
};
