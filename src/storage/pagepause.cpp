/*
 * Keeps the page's pause as one shared flag.
 */
#include "storage/pagepause.h"

namespace {

// Not a count, so pauses must not nest.
bool g_paused = false;

} // namespace

bool PageIsPaused()
{
    return g_paused;
}

PagePause::PagePause()
{
    g_paused = true;
}

PagePause::~PagePause()
{
    g_paused = false;
}
