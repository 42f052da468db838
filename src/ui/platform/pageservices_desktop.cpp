// The desktop's side of what the windows ask of a web page: nothing to do.
#include "ui/platform/pageservices.h"

void StartPageServices(QGuiApplication &)
{
}

bool OfferDownload(const QString &)
{
    return false;
}
