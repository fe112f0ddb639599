// The modal dialogs that the program's handlers open, the message boxes
// among them.
#pragma once

#include "SysUtils.h"

// The buttons and the picture of a message box, which of its buttons is
// the default, and the button that answered it.
constexpr int MB_OK = 0x0;
constexpr int MB_YESNO = 0x4;
constexpr int MB_ICONSTOP = 0x10;
constexpr int MB_DEFBUTTON2 = 0x100;
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows text in a modal dialog captioned with the application's title, with
// one "OK" button that answers Enter and Esc. Returns when it is dismissed.
void ShowMessage(const String &text);

// Asks for a line of text in a modal dialog with the caption, the prompt and
// an edit box that starts with defaultText, all of it selected. OK returns
// the edit box's text; Cancel, Esc or closing the dialog return defaultText.
// The box holds at most 255 bytes of text as the Traditional Chinese code
// page (950) counts them: one byte for a character below U+0080 and two for
// any other, including one outside the Basic Multilingual Plane.
String InputBox(const String &caption, const String &prompt, const String &defaultText);

// Asks where to save a file, in the desktop's save dialog, modally. Filter
// pairs a description with its patterns, "CSV 檔案 (*.csv)|*.csv", several
// pairs joined by "|"; DefaultExt is added to a name typed without one.
class TSaveDialog
{
public:
    String Title;
    String FileName; // where the dialog starts, and what the user chose
    String Filter;
    String DefaultExt;

    // True, with FileName set, when the user chose a file; false when the
    // dialog was cancelled or closed. Choosing a file that exists is
    // confirmed in the dialog first.
    bool Execute();
};

// Asks which file to open, in the desktop's open dialog, modally; Title,
// FileName and Filter as for TSaveDialog.
class TOpenDialog
{
public:
    String Title;
    String FileName; // where the dialog starts, and what the user chose
    String Filter;

    // True, with FileName set, when the user chose a file that exists;
    // false when the dialog was cancelled or closed.
    bool Execute();
};
