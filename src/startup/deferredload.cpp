/*
 * Holds back one settings load: defer() notes its target, finish() runs it, and m_state doubles as
 * the pending flag. Both objects must live until then.
 */
#include "startup/deferredload.h"

#include "core/calcstate.h"
#include "storage/settingsstore.h"

#include <utility>

namespace {

// Smaller files are loaded at once: they cost the first frame little.
constexpr qint64 LargeFileBytes = 1 << 20;

} // namespace

std::optional<qint16> DeferredSettingsLoad::defer(CalcState &state, SettingsStore &settings)
{
    if (m_state)
        return std::nullopt;
    const std::optional<qint16> greeting = settings.switchOfLargeFile(LargeFileBytes);
    if (!greeting || *greeting == 1)
        return std::nullopt;
    m_state = &state;
    m_settings = &settings;
    return greeting;
}

bool DeferredSettingsLoad::finish()
{
    if (!m_state)
        return false;
    // m_state is cleared before the load starts, so a nested finish() finds nothing left.
    m_settings->load(*std::exchange(m_state, nullptr));
    return true;
}
