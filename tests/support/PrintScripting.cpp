/*
 * Lets a test print to a PDF file through a queued dialogue handler, and counts such a file's
 * pages by searching its bytes as text.
 */
#include "PrintScripting.h"

#include "platform/ModalSeam.h"

#include <QDialog>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

void QueuePrintToPdf(const QString& pdfPath)
{
    // The handler outlives this call, so it holds its own copy of the path.
    ModalSeam::QueueDialogHandler([pdfPath](QDialog& dialog) {
        auto* printDialogue = qobject_cast<QPrintDialog*>(&dialog);
        if (printDialogue == nullptr) {
            return int(QDialog::Rejected);
        }
        printDialogue->printer()->setOutputFormat(QPrinter::PdfFormat);
        printDialogue->printer()->setOutputFileName(pdfPath);
        return int(QDialog::Accepted);
    });
}

int PdfPageCount(const QString& pdfPath)
{
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // Each page is an object of its own whose dictionary names "/Type /Page"; the page tree says "/Type /Pages".
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    // Latin-1 turns each byte into one character, so binary streams cannot upset the decoding.
    const QString content = QString::fromLatin1(file.readAll());
    int pages = 0;
    // No match gives 0, which stays distinct from the -1 of an unreadable file.
    for (QRegularExpressionMatchIterator it = pageObject.globalMatch(content); it.hasNext(); it.next()) {
        ++pages;
    }
    return pages;
}
