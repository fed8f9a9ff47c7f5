#include "TextPrinting.h"

#include "OutputTargets.h"
#include "core/MyLog.h"
#include "platform/AtomicFileWriter.h"
#include "platform/ModalSeam.h"
#include "platform/StyledText.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <memory>

namespace TextPrinting {

int PrintOn(QPagedPaintDevice& printer, const QTextDocument& document)
{
    if (document.isEmpty()) {
        return 0;
    }
    // The copy is laid out for the printer's resolution, so that point sizes and the block measure the same on paper
    // as they are meant to, whatever the screen's resolution; the shown document keeps its own layout.
    const std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setDocumentMargin(0);
    const double unitsPerPointX = printer.logicalDpiX() / 72.0;
    const double unitsPerPointY = printer.logicalDpiY() / 72.0;
    const QSizeF block(BlockWidth * unitsPerPointX, BlockHeight * unitsPerPointY);
    // With a page height the layout moves a line that would cross a block's lower edge to the next block.
    copy->setPageSize(block);

    QPainter painter;
    if (!painter.begin(&printer)) {
        return -1;
    }
    const int pages = copy->pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !printer.newPage()) {
            return -1;
        }
        painter.save();
        painter.translate(BlockLeft * unitsPerPointX, BlockTop * unitsPerPointY - page * block.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(QPointF(0, page * block.height()), block);
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(context.clip);
        copy->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    return painter.end() ? pages : -1;
}

Outcome AskPrinter(QPrinter& printer, QWidget* noteParent)
{
    // Not attached to a window: the print dialogue is modal for the whole application.
    QPrintDialog dialogue(&printer);
    if (ModalSeam::Exec(dialogue) != QDialog::Accepted) {
        return Outcome::Cancelled;
    }
    if (OutputTargets::RefuseProtected(noteParent, printer.outputFileName())) {
        return Outcome::Refused;
    }
    return Outcome::Printed;
}

namespace {

// Prints into the PDF file that printer names through a writer, so that the file is replaced only by a complete
// printout and a full disk is reported with the system's reason. Empty on success, else the reason.
QString PrintToPdfFile(const QPrinter& printer, const QTextDocument& document)
{
    AtomicFileWriter file(printer.outputFileName());
    if (!file.Open()) {
        return file.ErrorString();
    }
    {
        QPdfWriter pdf(&file.Device());
        pdf.setPageLayout(printer.pageLayout());
        pdf.setResolution(printer.resolution());
        pdf.setTitle(printer.docName());
        pdf.setCreator(printer.creator());
        if (PrintOn(pdf, document) < 0) {
            const QString reason = file.Device().error() != QFileDevice::NoError
                                       ? file.WriteErrorString()
                                       : QStringLiteral("the print job could not start");
            file.Discard();
            return reason;
        }
    }
    return file.Commit() ? QString() : file.ErrorString();
}

} // namespace

Outcome PrintWith(QPrinter& printer, const QTextDocument& document)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        if (document.isEmpty()) {
            return Outcome::Printed;
        }
        const QString reason = PrintToPdfFile(printer, document);
        if (!reason.isEmpty()) {
            MyLog::WriteEntry(QStringLiteral("Error"),
                              QStringLiteral("TextPrinting.Print: The print job for ") +
                                  QDir::toNativeSeparators(printer.outputFileName()) +
                                  QStringLiteral(" could not be completed: ") + reason,
                              true);
            return Outcome::Failed;
        }
        return Outcome::Printed;
    }
    if (PrintOn(printer, document) < 0) {
        const QString target = printer.outputFileName().isEmpty() ? printer.printerName()
                                                                  : QDir::toNativeSeparators(printer.outputFileName());
        MyLog::WriteEntry(QStringLiteral("Error"),
                          QStringLiteral("TextPrinting.Print: The print job for ") + target +
                              QStringLiteral(" could not be completed."),
                          true);
        return Outcome::Failed;
    }
    return Outcome::Printed;
}

Outcome Print(const QTextDocument& document, QWidget* noteParent)
{
    QPrinter printer(QPrinter::HighResolution);
    const Outcome asked = AskPrinter(printer, noteParent);
    return asked == Outcome::Printed ? PrintWith(printer, document) : asked;
}

Outcome Print(const StyledText& text, QWidget* noteParent)
{
    QTextDocument document;
    text.ToDocument(document);
    return Print(document, noteParent);
}

} // namespace TextPrinting
