/*
 * Flips the greeting switch in the state from the menu's mark.
 */
#include "startup/greetingswitch.h"

#include "core/calcstate.h"

bool ToggleGreetingMenu(CalcState &state, bool wasChecked)
{
    state.greetingEnabled = wasChecked ? 0 : 1;
    return !wasChecked;
}
