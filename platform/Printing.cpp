#include "Printing.h"

#include "DialogsQt.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>

namespace {

// The printer's pages as the program draws them: a unit of the canvas a
// point, from the corner of the sheet, whatever the printer's resolution.
class TPrinterPages : public TPages
{
public:
    explicit TPrinterPages(QPrinter &printer) : printer_(printer)
    {
        if (!painter_.begin(&printer_))
            throw EPrintError("無法開始列印：印表機無法使用，或無法寫入要列印成的檔案");
        canvas_.Begin(painter_, printer_.resolution() / 72.0);
    }
    ~TPrinterPages() override
    {
        canvas_.End();
        painter_.end();
    }
    TPrinterPages(const TPrinterPages &) = delete;
    TPrinterPages &operator=(const TPrinterPages &) = delete;

    TCanvas &Canvas() override { return canvas_; }
    void NewPage() override
    {
        if (!printer_.newPage())
            throw EPrintError("無法列印下一頁：印表機已無法使用");
        canvas_.SetOrigin(0, 0);
    }
    int Width() const override { return int(std::floor(paper().width())); }
    int Height() const override { return int(std::floor(paper().height())); }

private:
    QRectF paper() const { return printer_.pageLayout().fullRect(QPageLayout::Point); }

    QPrinter &printer_;
    QPainter painter_;
    TCanvas canvas_;
};

} // namespace

bool TPrintDialog::Execute(const std::function<void(TPages &)> &draw)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(Document));
    // The drawing places its own margins; the sheet is the page.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer);
    PrepareDialogWindow(dialog, QString::fromStdString(Title));
    // Printing a range of pages or the selection would need the document's
    // pages counted before it is drawn; the whole report is printed.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (ExecModal(dialog) != QDialog::Accepted)
        return false;
    TPrinterPages pages(printer);
    draw(pages);
    return true;
}
