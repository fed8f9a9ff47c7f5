#pragma once

#include <QString>

// Scripting the print dialogue: the next print dialogue is confirmed with its printer set to write a PDF file.
void QueuePrintToPdf(const QString& pdfPath);
// The number of pages of a PDF file that Qt's PDF writer made; -1 when the file cannot be read.
int PdfPageCount(const QString& pdfPath);
