#pragma once

#include <QStringList>
#include <QWidget>

class MyBevelButton;
class MyLine;

// The window of recently used project files: one button for each of the (at most five) files of
// "RecentProjectFiles" that can be opened now, newest first; a button opens its file in a new project window, unless
// that file is open already. An ordinary window: showing it does not wait.
class WOpenRecentFile : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ContentWidth = 500;
    static constexpr int ContentHeight = 238;
    // The buttons show this many of a path's last characters.
    static constexpr int CaptionPathLength = 50;

    // The open window, or a new one (placed and titled, buttons disabled without captions).
    static WOpenRecentFile* Instance();

    // Fills the buttons from the recent-files list as it stands now and shows the window (or brings it to the
    // front); True at once.
    bool ShowMe();

    static QString SayTitle(const QString& language = QString());
    static QString SayNotAvailable(const QString& language = QString());
    // Behind the caption of a project that opens for reading only.
    static QString SayReadOnly(const QString& language = QString());

    // The paths behind the five buttons; empty entries for buttons without a file.
    QStringList ProjectFilePaths;

    MyBevelButton* BBRecentFile1 = nullptr;
    MyBevelButton* BBRecentFile2 = nullptr;
    MyBevelButton* BBRecentFile3 = nullptr;
    MyBevelButton* BBRecentFile4 = nullptr;
    MyBevelButton* BBRecentFile5 = nullptr;
    MyLine* MyLine1 = nullptr;
    MyBevelButton* BBClose = nullptr;

private:
    WOpenRecentFile();
    void Event_Open();
    bool Event_KeyDown(const QString& key);
    void SetControls();
    MyBevelButton* FileButton(int index) const;
    void BBRecentFile_Action(int index);
    void BBClose_Action();

    // True while a button's project is being opened.
    bool m_opening = false;
};
