// One A4 page to draw and save as a PDF file, for a page that the user
// prints or takes along. The program draws on its canvas in points, 1/72
// of an inch, from the page's top left corner, as on a control's canvas,
// and saves the page whole or not at all.
#pragma once

#include "Canvas.h"

#include <memory>

class TPdfPage
{
public:
    // The page's size in points, upright: A4, 210 by 297 millimetres.
    static constexpr int Width = 595;
    static constexpr int Height = 842;

    // A blank page; title is the document's title that a PDF reader shows,
    // plain text.
    explicit TPdfPage(const String &title);
    ~TPdfPage();
    TPdfPage(const TPdfPage &) = delete;
    TPdfPage &operator=(const TPdfPage &) = delete;

    // Valid until Save.
    TCanvas &Canvas();

    // Ends the page and writes it to the file at path as SaveFileWhole
    // (Files.h) writes, replacing it whole or not at all; raises EFileError
    // as that does, and with ENOMEM, writing nothing, when the document
    // could not be finished in memory. Once only: the page is finished
    // after it.
    void Save(const String &path);

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
