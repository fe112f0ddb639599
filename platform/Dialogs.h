// The modal dialogs that the program's handlers open.
#pragma once

#include "SysUtils.h"

// Shows text in a modal dialog captioned with the application's title, with
// one "OK" button that answers Enter and Esc. Returns when it is dismissed.
void ShowMessage(const String &Text);
