#pragma once

#include "platform/StyledText.h"

#include <QByteArray>
#include <QMainWindow>

class MyBevelButton;
class MyLine;
class QGroupBox;
class QLabel;
class QMenu;
class QTextEdit;
class QTimer;

// The concatenated view: a read-only copy of the output of marked or all records, with a line that counts its
// characters, lines and size, and buttons to save it as a text or RTF file and to print it. One view at a time; a
// new view replaces the text of the open one, which keeps its size and place. It does not follow later changes of
// the records.
class WShowRecordsOutput : public QMainWindow
{
    Q_OBJECT

public:
    // The open view, or a new one centred on the main screen.
    static WShowRecordsOutput* Instance();

    // Titles the window with its title text, ": " and name, shows text, counts it and brings the window to the front.
    // Always True.
    bool ShowMe(const QString& name, const StyledText& text);
    // Rewrites the information line: characters, displayed lines (wrapped lines counted) and the RTF size in KB.
    bool UpdateInfo();

    // Saves the shown text: menu row 0 as plain text, row 1 as RTF, into a file chosen in a save dialogue. Any other
    // row does nothing.
    void BBSaveDocument_Action(int row);
    void BBPrintDocument_Action();

    static QString SayTitle(const QString& language = QString());
    static QString SaySaveView(const QString& language = QString());
    static QString SayPrintView(const QString& language = QString());
    static QString SayInfoCharacters(const QString& language = QString());
    static QString SayInfoLines(const QString& language = QString());
    static QString SayInfoDataSize(const QString& language = QString());

    QGroupBox* GB1 = nullptr;
    QTextEdit* TAContents = nullptr;
    QLabel* LInformation = nullptr;
    MyLine* MyLine1 = nullptr;
    MyBevelButton* BBSaveDocument = nullptr;
    QMenu* BBSaveDocumentMenu = nullptr;
    MyBevelButton* BBPrintDocument = nullptr;
    MyBevelButton* BBClose = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WShowRecordsOutput();
    void Event_Open();

    StyledText m_shown;
    // The RTF of the shown text, made once per view: the size in the information line and the saved RTF file.
    QByteArray m_rtf;
    QTimer* m_infoTimer = nullptr;
    // Whether the window has been widened for its first text yet; later views keep the size the user left.
    bool m_sizedForText = false;

    // Widens the window, once, so that the first line of the text (the separator line of the first block) does not
    // wrap at the window's first size.
    void FitFirstLine();
};
