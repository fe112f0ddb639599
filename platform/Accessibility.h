// Telling a screen reader of a change that no move of the focus reveals.
#pragma once

#include "SysUtils.h"

// Has a screen reader say text now, as the result of what the user just did.
// The toolkit has no announcement of its own, so the text becomes, for a
// while, the description of the control that has the focus: a screen reader
// voices a change of the focused control's description at once. The control's
// own description returns as soon as the focus leaves it, a key is pressed in
// it or the next text is announced. Nothing happens while no control of the
// program has the focus.
void Announce(const String &text);
