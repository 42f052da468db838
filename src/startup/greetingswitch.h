#pragma once

struct CalcState;

// The Click handler of v_alkuylläri: a checked item is cleared and switches the
// greeting off (0); an unchecked one is checked and switches it on (1). Nothing is
// written. Takes the mark as it was before the click; returns the new mark.
bool ToggleGreetingMenu(CalcState &state, bool wasChecked);
