// Pages to draw on in points, 1/72 of an inch, from each page's top left
// corner, as on a control's canvas: the pages of a document that the
// program prints (Printing.h) or saves as a PDF file. A PDF is A4 pages
// saved whole or not at all.
#pragma once

#include "Canvas.h"

#include <memory>

// The pages of a document being drawn, one at a time.
class TPages
{
public:
    virtual ~TPages() = default;
    // The page being drawn.
    virtual TCanvas &Canvas() = 0;
    // Ends the page being drawn and begins a blank one.
    virtual void NewPage() = 0;
    // The paper's size in points, upright.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

class TPdfPage : public TPages
{
public:
    // The page's size in points, upright: A4, 210 by 297 millimetres.
    static constexpr int A4Width = 595;
    static constexpr int A4Height = 842;

    // A document of one blank page; title is the document's title that a
    // PDF reader shows, plain text.
    explicit TPdfPage(const String &title);
    ~TPdfPage() override;
    TPdfPage(const TPdfPage &) = delete;
    TPdfPage &operator=(const TPdfPage &) = delete;

    // Valid until Save.
    TCanvas &Canvas() override;
    void NewPage() override;
    int Width() const override { return A4Width; }
    int Height() const override { return A4Height; }

    // Ends the last page and writes the document to the file at path as
    // SaveFileWhole (Files.h) writes, replacing it whole or not at all;
    // raises EFileError as that does, and with ENOMEM, writing nothing, when
    // the document could not be finished in memory. Once only: the
    // document is finished after it.
    void Save(const String &path);

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
