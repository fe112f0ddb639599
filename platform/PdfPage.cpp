#include "PdfPage.h"

#include "Files.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cerrno>

// The document is made in memory, a few hundred kilobytes with its fonts,
// so that the file is written in one piece by SaveFileWhole.
struct TPdfPage::TState
{
    QBuffer Bytes;
    QPdfWriter Writer{&Bytes};
    QPainter Painter;
    TCanvas Canvas;
    bool Saved = false;
};

TPdfPage::TPdfPage(const String &title) : state_(new TState)
{
    state_->Bytes.open(QIODevice::WriteOnly);
    QPdfWriter &writer = state_->Writer;
    writer.setTitle(QString::fromStdString(title));
    // One device unit a point, with the whole sheet to draw on: where the
    // margins lie is the drawing's own business.
    writer.setResolution(72);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Point));
    Verify(state_->Painter.begin(&writer), "TPdfPage: Qt's PDF writer could not begin a page in memory");
    state_->Canvas.Begin(state_->Painter);
}

TPdfPage::~TPdfPage()
{
    // A page never saved is thrown away, so whether its end went well
    // matters to no one.
    if (!state_->Saved) {
        state_->Canvas.End();
        state_->Painter.end();
    }
}

TCanvas &TPdfPage::Canvas()
{
    Verify(!state_->Saved, "TPdfPage::Canvas after Save: a saved page is finished; make another TPdfPage");
    return state_->Canvas;
}

void TPdfPage::NewPage()
{
    Verify(!state_->Saved, "TPdfPage::NewPage after Save: a saved document is finished; make another TPdfPage");
    Verify(state_->Writer.newPage(), "TPdfPage: Qt's PDF writer could not begin another page in memory");
    state_->Canvas.SetOrigin(0, 0);
}

void TPdfPage::Save(const String &path)
{
    Verify(!state_->Saved, "TPdfPage::Save called twice: a document is saved once");
    state_->Saved = true;
    state_->Canvas.End();
    // Ending the page writes the document's last parts into memory; where
    // that fails (the buffer could not grow) the document is not whole and
    // must not be saved as if it were.
    if (!state_->Painter.end())
        throw EFileError("Qt's PDF writer could not finish the page", ENOMEM);
    const QByteArray &bytes = state_->Bytes.data();
    SaveFileWhole(path, String(bytes.constData(), std::size_t(bytes.size())));
}
