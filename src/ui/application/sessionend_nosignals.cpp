// Windows and a web page: no signal ends a session there (Windows' end of session
// arrives as the desktop session's request to save).
#include "ui/application/sessionend.h"

void SessionEnd::watchSignals()
{
}

void SessionEnd::restoreSignals()
{
}
