// The desktop's side of a change: it saves when the window closes and keeps the new
// couples in the journal the moment they are found, so a change saves nothing.
#include "storage/settingsstore.h"

void SettingsStore::changed(CalcState &, const std::function<void(const QString &)> &)
{
}
