/*
 * Shows a window with five buttons that each open one recently used project. ShowMe refills the
 * buttons through SetControls, which writes ProjectFilePaths; a click reads the path at the same
 * index, claims it and opens it in a new project window, after which this window closes. Instance
 * hands out a single window held by a weak pointer, and closing deletes it, so callers fetch it
 * anew for each use.
 */
#include "WOpenRecentFile.h"

#include "core/App.h"
#include "core/BundleResources.h"
#include "core/DesignFonts.h"
#include "core/MyBevelButton.h"
#include "core/MyLine.h"
#include "core/MyLog.h"
#include "core/Say1.h"
#include "core/WindowFrame.h"
#include "dialogs/CMessageWindow.h"
#include "dialogs/WGenericOneButtonNote.h"
#include "dialogs/WindowKeyWatcher.h"
#include "platform/LocalizedText.h"
#include "projectwindow/ProjectFileCommands.h"
#include "projectwindow/WProjectView.h"

#include <QFileInfo>
#include <QPointer>

BWK_LOCALIZED_TEXT(WOpenRecentFile, SayTitle, "Recently Used Project Files")
BWK_LOCALIZED_TEXT(WOpenRecentFile, SayNotAvailable, "Not (longer) available")
BWK_LOCALIZED_TEXT(WOpenRecentFile, SayReadOnly, "(read-only)")

namespace {

// A QPointer turns null by itself when the window is deleted, which is what tells Instance to
// build a new one.
QPointer<WOpenRecentFile>& Current()
{
    static QPointer<WOpenRecentFile> window;
    return window;
}

constexpr int FileCount = 5;

// A file that can be offered: there, a file, and readable now. One that cannot be written opens for reading.
bool IsUsable(const QString& path)
{
    const QFileInfo file(path);
    return file.isFile() && file.isReadable();
}

} // namespace

WOpenRecentFile* WOpenRecentFile::Instance()
{
    if (Current().isNull()) {
        Current() = new WOpenRecentFile();
        // Called once for each new window, because every call would put the title prefix in front
        // again.
        Current()->Event_Open();
    }
    return Current();
}

WOpenRecentFile::WOpenRecentFile() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("WOpenRecentFile"));
    setAttribute(Qt::WA_DeleteOnClose);
    // An ordinary window without a close control: the window's own Close button ends it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(SayTitle());

    QWidget* content = WindowFrame::AddFixedContent(*this, QSize(ContentWidth, ContentHeight),
                                                    CMessageWindow::BackgroundColour(), WindowFrame::MenuBar::Shown);

    // The order here must match FileButton: both use the index under which SetControls stores the
    // path.
    MyBevelButton** buttons[] = {&BBRecentFile1, &BBRecentFile2, &BBRecentFile3, &BBRecentFile4, &BBRecentFile5};
    for (int index = 0; index < FileCount; ++index) {
        auto* button = new MyBevelButton(content);
        button->setObjectName(QStringLiteral("BBRecentFile%1").arg(index + 1));
        // The buttons start at x = (500 - 350) / 2 = 75, in rows 34 apart from y = 20 to y = 156;
        // the last one ends at 178, above the line at 192.
        button->setGeometry((ContentWidth - 350) / 2, 20 + index * 34, 350, 22);
        button->setFont(DesignFonts::Sized(button->font(), 10));
        button->SetCaptionAlignment(MyBevelButton::CaptionAlignment::Centre);
        button->setEnabled(false);
        connect(button, &QAbstractButton::clicked, this, [this, index] { BBRecentFile_Action(index); });
        *buttons[index] = button;
    }

    MyLine1 = new MyLine(content);
    MyLine1->setObjectName(QStringLiteral("MyLine1"));
    MyLine1->setGeometry(20, 192, 460, 1);

    BBClose = new MyBevelButton(content);
    BBClose->setObjectName(QStringLiteral("BBClose"));
    BBClose->setGeometry(347, 204, 133, 22);
    BBClose->SetPicture(&BundleResources::Button_Cancel_131x20, MyBevelButton::PictureUse::Face);
    BBClose->SetCaptionDelta(30);
    BBClose->setText(Say1::Close());
    connect(BBClose, &QAbstractButton::clicked, this, &WOpenRecentFile::BBClose_Action);
    new WindowKeyWatcher(this, [this](const QString& key) { Event_KeyDown(key); });
}

void WOpenRecentFile::Event_Open()
{
    WindowFrame::PlaceAtQuarterHeight(*this, QSize(ContentWidth, ContentHeight));
    setWindowTitle(CMessageWindow::TitlePrefix() + windowTitle());
}

bool WOpenRecentFile::ShowMe()
{
    // Refilled on each showing, so a window that is already open also follows the present list.
    SetControls();
    show();
    raise();
    activateWindow();
    return true;
}

MyBevelButton* WOpenRecentFile::FileButton(int index) const
{
    MyBevelButton* const buttons[] = {BBRecentFile1, BBRecentFile2, BBRecentFile3, BBRecentFile4, BBRecentFile5};
    return buttons[index];
}

// Unusable entries are skipped before the count is taken: with seven entries of which only the
// second is gone, the buttons get the first, third, fourth, fifth and sixth. The list is then
// padded to five, which at(index) below relies on.
void WOpenRecentFile::SetControls()
{
    ProjectFilePaths.clear();
    // An empty setting splits into one empty piece, which the isEmpty test drops.
    const QStringList pieces = App::Instance()->ConfigText(QStringLiteral("RecentProjectFiles")).split(u'\t');
    for (const QString& piece : pieces) {
        if (ProjectFilePaths.size() == FileCount) {
            break;
        }
        if (!piece.isEmpty() && IsUsable(piece)) {
            ProjectFilePaths.append(piece);
        }
    }
    while (ProjectFilePaths.size() < FileCount) {
        ProjectFilePaths.append(QString());
    }
    for (int index = 0; index < FileCount; ++index) {
        const QString& path = ProjectFilePaths.at(index);
        MyBevelButton* button = FileButton(index);
        if (path.isEmpty()) {
            button->setText(SayNotAvailable());
            button->setEnabled(false);
        } else {
            // right() returns the whole path when it has 50 characters or fewer, so a short path
            // also gets the three dots.
            button->setText(QStringLiteral("...") + path.right(CaptionPathLength) +
                            (QFileInfo(path).isWritable() ? QString() : u' ' + SayReadOnly()));
            button->setEnabled(true);
        }
    }
}

void WOpenRecentFile::BBRecentFile_Action(int index)
{
    // A copy, because the window and its list may be gone while the opening below still uses the
    // path.
    const QString path = ProjectFilePaths.value(index);
    // A click while a project of this window is being opened (its password prompt is up) is not a second opening.
    if (path.isEmpty() || m_opening) {
        return;
    }
    // Claiming the path refuses a project that is open already, with the note "Project already in use !".
    if (ProjectFileCommands::ClaimProjectPath(path)) {
        // The opening may wait for the user (a password prompt on the new window), who can close this window
        // meanwhile; it is then gone.
        const QPointer<WOpenRecentFile> self(this);
        m_opening = true;
        auto* window = new WProjectView;
        window->ShowMe(path);
        if (self.isNull()) {
            return;
        }
        m_opening = false;
    }
    // Also reached when the claim was refused, so a refused file closes the window too.
    close();
}

void WOpenRecentFile::BBClose_Action()
{
    close();
}

// The key T writes a note to the log; the result is false for every key.
bool WOpenRecentFile::Event_KeyDown(const QString& key)
{
    if (key.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0) {
        MyLog::WriteEntry(QStringLiteral("Info"),
                          QStringLiteral("WOpenRecentFile: lists the five newest project files of the recent-files "
                                         "list that exist and can be read and written now; a file open in a window "
                                         "is not opened a second time."),
                          true);
    }
    return false;
}
