#pragma once

class QPagedPaintDevice;
class QPrinter;
class QTextDocument;
class QWidget;
class StyledText;

// Printing a text that the user sees (records, a report, a settings sheet). Every printout has the same shape: the
// text is laid out 520 points wide and drawn in blocks of at most 760 points at (20, 20), one block per page, with
// no header, footer or page number. A line is never cut between two pages, and a new page is begun only while text
// is left, so no empty page follows the last block.
namespace TextPrinting {

inline constexpr double BlockLeft = 20;    // points
inline constexpr double BlockTop = 20;     // points
inline constexpr double BlockWidth = 520;  // points
inline constexpr double BlockHeight = 760; // points

enum class Outcome
{
    Printed,
    Cancelled,
    Refused,
    Failed
};

// Shows the print dialogue, modal for the application and without a page setup, and prints document when the user
// confirms it. Printing into a file that is an open project file, the settings database or the log is refused with
// a note on noteParent (without one, a note modal for the application). A print job that cannot start is logged at
// level "Error" with the software error window.
Outcome Print(const QTextDocument& document, QWidget* noteParent = nullptr);
Outcome Print(const StyledText& text, QWidget* noteParent = nullptr);

// The two halves of Print, for a caller that gathers its text only once the user has confirmed the print dialogue.
// AskPrinter shows the dialogue for printer and answers Cancelled, Refused (with the note), or Printed when the
// printer is set up and nothing is printed yet; PrintWith then prints document on it (Printed or Failed). A printout
// into a PDF file is written complete under a temporary name beside the file and only then takes its place, so a
// failed or killed printout leaves an earlier file as it was.
Outcome AskPrinter(QPrinter& printer, QWidget* noteParent = nullptr);
Outcome PrintWith(QPrinter& printer, const QTextDocument& document);

// Draws document on a printer (or a PDF writer) that is already set up, in the blocks described above. Answers the
// number of pages drawn: 0 for an empty document (nothing is printed), -1 when the print job could not start.
int PrintOn(QPagedPaintDevice& printer, const QTextDocument& document);

} // namespace TextPrinting
