// The desktop's side of what the windows ask of a web page: nothing to do.
#include "ui/platform/pageservices.h"

void StartPageServices(QGuiApplication &)
{
}

bool PageIsPaused()
{
    return false;
}

bool KeepSettingsOnPage(CalcState &, SettingsStore &, const std::function<void(const QString &)> &)
{
    return true;
}

bool OfferDownload(const QString &)
{
    return false;
}
