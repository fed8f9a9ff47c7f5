/*
 * Runs the software update window as a small state machine: check, offer, download, result.
 * Callbacks from the check and the download do not redraw the message or the buttons; they set
 * m_workflowStatus and the data that goes with it, and the 100 millisecond timer draws that state
 * on its next tick. States that wait for the user stop the timer, and starting a download starts
 * it again. The action button has one slot for three jobs and picks the job by its current
 * caption. Closing the window cancels the download it holds and destroys the window.
 */
#include "WUpdatesCheck.h"

#include "AssistanceControls.h"
#include "MyIdentityUpdates.h"
#include "UpdateDownloadFigures.h"
#include "UpdatePackageDownload.h"
#include "UpdatesTiming.h"
#include "core/BundleResources.h"
#include "core/MakerSite.h"
#include "core/MyBevelButton.h"
#include "core/MyLine.h"
#include "core/MyLog.h"
#include "core/MyProgressBar.h"
#include "core/Say1.h"
#include "core/WindowFrame.h"
#include "dialogs/CMessageWindow.h"
#include "dialogs/CPictureCanvas.h"
#include "platform/DesktopOpener.h"
#include "platform/LocalizedText.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QStandardPaths>

// Three of these texts also steer the program: BBAction_Action compares the button's caption with
// SayButtonStartDownload, SayButtonVisitWebsite and SayButtonComplete, so within a language they
// must differ from one another. CauseText fills the texts that contain %1, so a translation has to
// keep that mark.
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayWindowHeadline, "Software Update")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayHeadlineWait, "Checking for updates...")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayTextSearching, "I'm searching for updates. Please be patient, thank you.")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayHeadlineFoundUpdate, "A new release of the software is available !")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayTextFound1,
                   "Updates are ready for this software.\n\nYou can download and install the new release from our "
                   "servers right now (or keep the package for later use).")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayButtonStartDownload, "Download software package...")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayHeadlineDownloading, "Download in progress...")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayDownloadProgress,
                   "I'm downloading the software package from the server.\r\rDepending upon your network type, this "
                   "may take some time. Please be patient.")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayHeadlineDownloadComplete, "Download successfully completed !")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayDownloadComplete,
                   "The software package has been downloaded and saved on the desktop of your computer.\r\rPlease "
                   "follow the installation instructions as shown in the readme file which is part of the download.")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayButtonComplete, "Show software package...")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayHeadlineLatestRelease, "The software is already up-to-date !")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayTextLatestRelease,
                   "Congratulations !\rYou are already using the latest release. :-)")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayHeadlineError, "No update information available...")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayTextErrorNetwork,
                   "Network connection could not be established.\r\rPlease check your physical network connection "
                   "or just try it again at a later time.")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayTextErrorContents,
                   "Currently no update information is provided by the remote server.\n\nAlternatively, you may visit "
                   "the homepage of the software to look for the latest release by yourself or try it again later.")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayButtonVisitWebsite, "Visit the software's website !")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayHeadlineDownloadFailed, "The download did not succeed...")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayCauseNoServer, "No update server is set for this installation.")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayCauseCertificate,
                   "The server's certificate is not trusted, so no connection was made.")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayCauseStatus, "The server answered %1.")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayCauseNotPackage, "The download is not a software package; it was removed.")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayCauseStalled, "The download stalled: no data arrived for %1 seconds.")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayCauseTimedOut, "The server did not answer in time.")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayCauseConnection, "The network connection failed: %1")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayCauseWrite, "The software package could not be saved: %1")
BWK_LOCALIZED_TEXT(WUpdatesCheck, SayCauseTooLarge,
                   "The download is too large (more than %1); it was stopped and removed.")

namespace {

// Becomes null by itself once the window is destroyed, which is how the two Instance methods know
// that a new one is needed.
QPointer<WUpdatesCheck>& Current()
{
    static QPointer<WUpdatesCheck> window;
    return window;
}

// The message width is derived from this: 358 - 8 - 20 = 330, so text starting at 20 ends at 350,
// 8 pixels before the picture. The picture ends at 358 + 104 = 462, level with the headline's
// right edge.
constexpr int PictureLeft = 358;

// A label breaks its lines at line feeds only; the texts also use carriage returns.
QString LabelText(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
}

} // namespace

using AssistanceControls::MakeButton;
using AssistanceControls::MakeLabel;
using AssistanceControls::SetTextColour;

// Creating the window also starts the check and shows it. If it is already open, no second check
// starts and its current state stays.
WUpdatesCheck* WUpdatesCheck::Instance()
{
    if (Current().isNull()) {
        Current() = new WUpdatesCheck();
        Current()->Event_Open(nullptr);
    }
    return Current();
}

// Takes a check result that is already there instead of asking the server. The result counts for a
// new window only; an open one keeps its own and ignores this argument. The map is read during the
// call, so the caller need not keep it.
WUpdatesCheck* WUpdatesCheck::InstanceFor(const QVariantMap& checkResult)
{
    if (Current().isNull()) {
        Current() = new WUpdatesCheck();
        Current()->Event_Open(&checkResult);
    }
    return Current();
}

// Turns a failure into one sentence for the user. What the detail holds depends on the cause: text
// to insert for Status, Connection and Write, a byte count in digits for TooLarge; the other
// causes do not use it.
QString WUpdatesCheck::CauseText(const UpdateFailure& failure)
{
    switch (failure.cause) {
    case UpdateFailure::Cause::NoServer:
        return SayCauseNoServer();
    case UpdateFailure::Cause::Certificate:
        return SayCauseCertificate();
    case UpdateFailure::Cause::Status:
        return SayCauseStatus().arg(failure.detail);
    case UpdateFailure::Cause::NotPackage:
        return SayCauseNotPackage();
    case UpdateFailure::Cause::Stalled:
        // Divided as a floating-point number, so a limit below or between whole seconds is not cut
        // off: 60000 gives 60, 1500 gives 1.5.
        return SayCauseStalled().arg(UpdatesTiming::DownloadStallMilliseconds() / 1000.0);
    case UpdateFailure::Cause::TimedOut:
        return SayCauseTimedOut();
    case UpdateFailure::Cause::Connection:
        return SayCauseConnection().arg(failure.detail);
    case UpdateFailure::Cause::Write:
        return SayCauseWrite().arg(failure.detail);
    case UpdateFailure::Cause::TooLarge:
        // The detail arrives as decimal text and is shown in a readable unit: "1048576" becomes
        // "1.00 MiB" in English. Text that is no number counts as 0.
        return SayCauseTooLarge().arg(QLocale().formattedDataSize(failure.detail.toLongLong()));
    // No cause is known: the empty result tells FailureMessage to fall back to the general text.
    case UpdateFailure::Cause::None:
        break;
    }
    return QString();
}

// A known cause replaces the general text, or precedes it after a blank line when generalToo is
// set. Without a cause the general text stands alone, whatever generalToo says.
QString WUpdatesCheck::FailureMessage(const QString& general, bool generalToo) const
{
    const QString cause = CauseText(m_failure);
    if (cause.isEmpty()) {
        return LabelText(general);
    }
    return generalToo ? cause + QStringLiteral("\n\n") + LabelText(general) : cause;
}

WUpdatesCheck::WUpdatesCheck() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("WUpdatesCheck"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setWindowTitle(SayWindowHeadline());
    CreateControls();
    // The interval bounds how long a new status waits before it is seen: about a tenth of a
    // second. The timer is started in Event_Open, after the controls its slot uses have been
    // created.
    TimerThreadWorkflow.setInterval(100);
    connect(&TimerThreadWorkflow, &QTimer::timeout, this, &WUpdatesCheck::TimerThreadWorkflow_Action);
}

void WUpdatesCheck::CreateControls()
{
    QWidget* content = WindowFrame::AddFixedContent(*this, QSize(DesignWidth, DesignHeight), QColor(232, 232, 232),
                                                    WindowFrame::MenuBar::Shown);
    CBackground = new CPictureCanvas(&BundleResources::KevoGlobe_PallowenMedium_339x252, content);
    CBackground->setObjectName(QStringLiteral("CBackground"));
    // Beside the message, under the headline's line, so that no text runs across it.
    CBackground->setGeometry(PictureLeft, 46, 104, 77);

    LHeadline = MakeLabel(content, "LHeadline", QRect(20, 13, 442, 20));
    QFont bold = LHeadline->font();
    bold.setBold(true);
    LHeadline->setFont(bold);
    // Headline, message and the disabled action button already match the Checking state, because
    // that case of the timer slot sets nothing but the progress bar.
    SetHeadline(QColor(0, 0, 0), SayHeadlineWait());

    MyLine1 = new MyLine(content);
    MyLine1->setObjectName(QStringLiteral("MyLine1"));
    MyLine1->setGeometry(20, 34, 440, 1);

    LMessage = MakeLabel(content, "LMessage", QRect(20, 46, PictureLeft - 8 - 20, 98));
    LMessage->setWordWrap(true);
    LMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LMessage->setText(LabelText(SayTextSearching()));

    LDownloadStatus = MakeLabel(content, "LDownloadStatus", QRect(19, 134, 442, 20));
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    LDownloadStatus->setFont(courier);
    SetTextColour(LDownloadStatus, QColor(96, 96, 96));

    PBDownloadStatus = new MyProgressBar(content);
    PBDownloadStatus->setObjectName(QStringLiteral("PBDownloadStatus"));
    PBDownloadStatus->setGeometry(18, 159, 444, 14);
    PBDownloadStatus->ForegroundColour = QColor(255, 216, 88);
    PBDownloadStatus->BackgroundColour = QColor(232, 232, 232);

    BBAction = MakeButton(content, "BBAction", QRect(20, 188, 290, 22), &BundleResources::Button_Globe_288x20);
    BBAction->setText(SayButtonStartDownload());
    BBAction->setEnabled(false);
    connect(BBAction, &QAbstractButton::clicked, this, &WUpdatesCheck::BBAction_Action);

    BBCancel = MakeButton(content, "BBCancel", QRect(322, 188, 140, 22), &BundleResources::Button_Cancel_138x20);
    BBCancel->setText(Say1::Cancel());
    connect(BBCancel, &QAbstractButton::clicked, this, &WUpdatesCheck::BBCancel_Action);
    // Cancel comes first in the tab order, although BBAction was created before it.
    setTabOrder(BBCancel, BBAction);
}

void WUpdatesCheck::Event_Open(const QVariantMap* checkResult)
{
    TimerThreadWorkflow.start();
    // Has to come before the result is taken in: CheckFinished may run a few lines below, within
    // this call, and a later assignment would overwrite its status and leave the window searching
    // for good.
    m_workflowStatus = Checking;
    if (checkResult != nullptr) {
        CheckFinished(*checkResult);
    } else {
        // The check can outlast the window, so the callback holds a guarded pointer instead of a
        // bare this; a result that comes after the window is gone is dropped.
        const QPointer<WUpdatesCheck> self(this);
        MyIdentity::UpdatesCheck(this, [self](const QVariantMap& result) {
            if (!self.isNull()) {
                self->CheckFinished(result);
            }
        });
    }
    WindowFrame::PlaceAtFifteenPercent(*this, width());
    setWindowTitle(CMessageWindow::TitlePrefix() + SayWindowHeadline());
    PBDownloadStatus->BackgroundColour = QColor(200, 200, 200);
    show();
}

void WUpdatesCheck::Show()
{
    show();
    raise();
    activateWindow();
}

// Sorts the result into one of four states and leaves the drawing to the timer. A map without
// "Error" reads as empty text and so ends as NetworkError, like any error name not listed here.
void WUpdatesCheck::CheckFinished(const QVariantMap& result)
{
    const QString error = result.value(QStringLiteral("Error")).toString();
    // Read for good results too, so that m_failure belongs to this check before the timer slot
    // turns it into text.
    m_failure = UpdateFailure::ReadFrom(result);
    const bool available = result.value(QStringLiteral("UpdateAvailable")).toBool();
    // Both conditions are needed: an "UpdateAvailable" that comes with an error is not offered,
    // but goes to one of the error states below.
    if (available && error == QLatin1String("Success")) {
        // Set nowhere else, so DownloadPackage has a file name only after an update was found. It
        // is kept after a failed download, which lets the user try again.
        m_downloadFile = result.value(QStringLiteral("DownloadFile")).toString();
        m_workflowStatus = UpdateFound;
        MyLog::WriteEntry(QStringLiteral("Info"),
                          QStringLiteral("A new release of the software is available and ready for download."));
    } else if (error == QLatin1String("Success")) {
        m_workflowStatus = LatestInstalled;
        MyLog::WriteEntry(QStringLiteral("Info"), QStringLiteral("The latest software release is already installed."));
    } else if (error == QLatin1String("Contents")) {
        m_workflowStatus = ContentsError;
    } else {
        m_workflowStatus = NetworkError;
    }
}

void WUpdatesCheck::SetHeadline(const QColor& colour, const QString& text)
{
    SetTextColour(LHeadline, colour);
    LHeadline->setText(text);
}

void WUpdatesCheck::SetCaption(MyBevelButton* button, const QString& caption)
{
    if (button->text() != caption) {
        button->setText(caption);
    }
}

// Draws the current status. Cases that end in waiting stop the timer first, so they are drawn
// once; Checking and Downloading leave it running, because it has to notice the status that
// follows.
void WUpdatesCheck::TimerThreadWorkflow_Action()
{
    switch (m_workflowStatus) {
    case Checking:
        // The cases for a finished check set the maximum back to 100. The download cases don't
        // touch it, since a download can only follow UpdateFound, which has done so.
        PBDownloadStatus->Maximum = 0;
        break;
    case UpdateFound:
        TimerThreadWorkflow.stop();
        SetHeadline(QColor(22, 62, 255), SayHeadlineFoundUpdate());
        LMessage->setText(LabelText(SayTextFound1()));
        PBDownloadStatus->Maximum = 100;
        SetCaption(BBAction, SayButtonStartDownload());
        BBAction->setEnabled(true);
        break;
    // Drawn anew at each tick until the download reports its end. The counter and the bar are not
    // set here; SocketDownload_ReceiveProgress writes them directly.
    case Downloading:
        SetHeadline(QColor(0, 0, 0), SayHeadlineDownloading());
        LMessage->setText(LabelText(SayDownloadProgress()));
        BBAction->setEnabled(false);
        break;
    case DownloadComplete:
        TimerThreadWorkflow.stop();
        SetHeadline(QColor(22, 62, 255), SayHeadlineDownloadComplete());
        LMessage->setText(LabelText(SayDownloadComplete()));
        SetCaption(BBCancel, Say1::Close());
        // The new caption also changes what a press does: from here on the button opens the folder
        // and closes the window.
        SetCaption(BBAction, SayButtonComplete());
        BBAction->setEnabled(true);
        break;
    case LatestInstalled:
        TimerThreadWorkflow.stop();
        SetHeadline(QColor(0, 153, 114), SayHeadlineLatestRelease());
        LMessage->setText(LabelText(SayTextLatestRelease()));
        PBDownloadStatus->Maximum = 100;
        SetCaption(BBCancel, Say1::Close());
        BBAction->setEnabled(false);
        break;
    case DownloadFailed:
        // The release is still there: the user may try the download again.
        TimerThreadWorkflow.stop();
        SetHeadline(QColor(255, 0, 0), SayHeadlineDownloadFailed());
        LMessage->setText(CauseText(m_failure));
        PBDownloadStatus->Value = 0;
        SetCaption(BBCancel, Say1::Close());
        // Restoring this caption is what makes the next press start a download again.
        SetCaption(BBAction, SayButtonStartDownload());
        BBAction->setEnabled(true);
        break;
    case NetworkError:
        TimerThreadWorkflow.stop();
        SetHeadline(QColor(255, 0, 0), SayHeadlineError());
        // The general text blames the user's own connection; a known cause says what really happened.
        LMessage->setText(FailureMessage(SayTextErrorNetwork(), false));
        PBDownloadStatus->Maximum = 100;
        SetCaption(BBCancel, Say1::Close());
        BBAction->setEnabled(false);
        break;
    case ContentsError:
        TimerThreadWorkflow.stop();
        SetHeadline(QColor(255, 0, 0), SayHeadlineError());
        // The general text is kept below the cause here, because it suggests visiting the
        // homepage, which is what the button now offers.
        LMessage->setText(FailureMessage(SayTextErrorContents(), true));
        PBDownloadStatus->Maximum = 100;
        SetCaption(BBCancel, Say1::Close());
        // Caption and picture change together, so comparing the caption is enough to know whether
        // the picture was set as well.
        if (BBAction->text() != SayButtonVisitWebsite()) {
            BBAction->setText(SayButtonVisitWebsite());
            BBAction->SetPicture(&BundleResources::Button_Kevo_288x20, MyBevelButton::PictureUse::Face);
        }
        // Without a web server to visit the button would do nothing.
        BBAction->setEnabled(MakerSite::MakerPageUrl(QString::fromLatin1(MyIdentity::ProductPagePath)).isValid());
        break;
    default:
        break;
    }
}

// The caption is compared with the texts the timer slot has set, so a new caption there needs a
// branch here; otherwise the press does nothing.
void WUpdatesCheck::BBAction_Action()
{
    const QString caption = BBAction->text();
    if (caption == SayButtonStartDownload()) {
        // Disabled at the press, so one click starts one download.
        BBAction->setEnabled(false);
        // The state that offered the download had stopped the timer. No tick can come between
        // these two calls, as ticks need the event loop; by then DownloadPackage has set
        // Downloading. If it returned early, the tick draws the old state again and so enables the
        // button.
        TimerThreadWorkflow.start();
        DownloadPackage();
    } else if (caption == SayButtonVisitWebsite()) {
        // Asked again at the press, since the answer that enabled the button may be out of date.
        const QUrl page = MakerSite::MakerPageUrl(QString::fromLatin1(MyIdentity::ProductPagePath));
        if (page.isValid()) {
            DesktopOpener::Open(page);
        }
        close();
    } else if (caption == SayButtonComplete()) {
        // Opens the folder that holds the package, not the package itself.
        DesktopOpener::Open(QUrl::fromLocalFile(QFileInfo(m_downloadItem).absolutePath()));
        close();
    }
}

void WUpdatesCheck::BBCancel_Action()
{
    // Closing removes a running download's partial file.
    close();
}

// Cancel button, title bar and the close calls in BBAction_Action all end here, so the download is
// cancelled in one place. m_download is still set after a completed download, so Cancel is called
// then too and must leave the finished package in place.
void WUpdatesCheck::closeEvent(QCloseEvent* event)
{
    if (!m_download.isNull()) {
        m_download->Cancel();
    }
    TimerThreadWorkflow.stop();
    QWidget::closeEvent(event);
}

void WUpdatesCheck::DownloadPackage()
{
    // One transfer at a time: SocketDownload_Error clears m_download to allow another attempt,
    // while a completed download keeps it and so blocks a second one.
    if (!m_download.isNull() || m_downloadFile.isEmpty()) {
        return;
    }
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Creates the desktop folder if it is missing, and changes nothing if it exists.
    QDir().mkpath(desktop);
    m_downloadItem = QDir(desktop).filePath(m_downloadFile);
    QUrl address = MakerSite::MakerPageUrl(QString::fromLatin1(MyIdentity::DownloadFolderPath) + m_downloadFile);
    // Set before Start, so that a failure reported while Start is still running is not overwritten
    // with Downloading.
    m_workflowStatus = Downloading;
    PBDownloadStatus->Value = 0;
    // The window is the parent, so the download object is destroyed with it at the latest. The
    // signals are connected before Start, so that none is missed.
    m_download = new UpdatePackageDownload(address, m_downloadItem, this);
    connect(m_download, &UpdatePackageDownload::Progress, this, &WUpdatesCheck::SocketDownload_ReceiveProgress);
    connect(m_download, &UpdatePackageDownload::Failed, this, &WUpdatesCheck::SocketDownload_Error);
    connect(m_download, &UpdatePackageDownload::Completed, this, &WUpdatesCheck::SocketDownload_DownloadComplete);
    m_download->Start();
}

// Both the bar and the counter are worked out from the same pair of figures, so they cannot drift
// apart. They change with each report, without waiting for the timer.
void WUpdatesCheck::SocketDownload_ReceiveProgress(qint64 received, qint64 total)
{
    PBDownloadStatus->Value = UpdateDownloadFigures::BarValue(received, total);
    LDownloadStatus->setText(UpdateDownloadFigures::CounterText(received, total));
}

void WUpdatesCheck::SocketDownload_Error(const UpdateFailure& failure, const QString& logLine)
{
    LDownloadStatus->clear();
    // The cause is stored for the DownloadFailed case, which reads it at the next tick; it
    // replaces whatever the check had left there.
    m_failure = failure;
    m_workflowStatus = DownloadFailed;
    MyLog::WriteEntry(QStringLiteral("Warning"), logLine);
    // The failed transfer is over; a new press of Download starts a new one.
    if (!m_download.isNull()) {
        // This slot is called by a signal of that very object, so it must not be deleted at once.
        // Clearing the pointer by hand lets a new download start before the deletion has happened.
        m_download->deleteLater();
        m_download = nullptr;
    }
}

// Only the counter is cleared; the bar keeps the value of the last progress report. The timer is
// still running from the download and draws the final state, then stops.
void WUpdatesCheck::SocketDownload_DownloadComplete()
{
    LDownloadStatus->clear();
    m_workflowStatus = DownloadComplete;
    MyLog::WriteEntry(QStringLiteral("Info"),
                      QStringLiteral("Download of the software package completed successfully."));
}
