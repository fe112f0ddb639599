// The modal dialogs that the program's handlers open.
#pragma once

#include "SysUtils.h"

// Shows text in a modal dialog captioned with the application's title, with
// one "OK" button that answers Enter and Esc. Returns when it is dismissed.
void ShowMessage(const String &text);

// Asks for a line of text in a modal dialog with the caption, the prompt and
// an edit box that starts with defaultText, all of it selected. OK returns
// the edit box's text; Cancel, Esc or closing the dialog return defaultText.
// The box holds at most 255 bytes of text as the Traditional Chinese code
// page counts them (see AnsiByteLength).
String InputBox(const String &caption, const String &prompt, const String &defaultText);
