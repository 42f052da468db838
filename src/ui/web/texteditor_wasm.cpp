#include "ui/platform/pageservices.h"
#include "ui/platform/texteditor.h"

bool OpenInTextEditor(const QString &fileName, const std::function<void()> &failed)
{
    // A page has no editor to start: the file is offered as a download instead.
    Q_UNUSED(failed)
    return OfferDownload(fileName);
}
