// Printing on the desktop's printers: the desktop's print dialog, in which
// the user chooses a printer, the paper and its size, how many copies, or
// printing to a file, and then the document drawn page by page on what was
// chosen, in points as on a PDF page (PdfPage.h).
#pragma once

#include "PdfPage.h"

#include <functional>

// Raised when the printer chosen cannot take the document: it went away,
// or the file printed to cannot be written. The message says so in the
// user's words.
class EPrintError : public Exception
{
public:
    using Exception::Exception;
};

class TPrintDialog
{
public:
    String Title;    // the dialog's caption
    String Document; // the document's name, as the printer's queue shows it

    // Opens the print dialog modally. When the user prints, draw is given
    // the pages of the printer chosen, each of the paper's size, and true is
    // returned once they are sent; false, with nothing drawn, when the
    // dialog was cancelled or closed. Raises EPrintError where the printer
    // cannot begin the document.
    bool Execute(const std::function<void(TPages &)> &draw);
};
