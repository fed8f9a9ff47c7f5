#pragma once

#include "UpdateFailure.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

class CPictureCanvas;
class MyBevelButton;
class MyLine;
class MyProgressBar;
class QLabel;
class UpdatePackageDownload;

// The software update window: runs its own update check when it is built, tells the outcome and, when a newer
// release exists and the user asks for it, downloads the release package into the Desktop folder with a bar and a
// megabyte counter. The check and the download set WorkflowStatus; a 100 ms timer turns the status into texts,
// colours and buttons. At most one exists; closing destroys it, and a running download's partial file with it.
class WUpdatesCheck : public QWidget
{
    Q_OBJECT

public:
    // The open update window, or a new one, which shows itself and starts its check.
    static WUpdatesCheck* Instance();
    // The open update window, or a new one that shows the outcome of a check that has just ended instead of
    // running one of its own: one search asks the server once.
    static WUpdatesCheck* InstanceFor(const QVariantMap& checkResult);
    // Brings the window to the front.
    void Show();

    // Where the check and the download stand.
    enum Status
    {
        Checking = 0,
        UpdateFound = 10,
        Downloading = 11,
        DownloadComplete = 12,
        DownloadFailed = 13,
        LatestInstalled = 30,
        NetworkError = 40,
        ContentsError = 41
    };
    int WorkflowStatus() const { return m_workflowStatus; }
    // The package file's path on the Desktop once a download has started; empty before.
    QString DownloadItem() const { return m_downloadItem; }

    static QString SayWindowHeadline(const QString& language = {});
    static QString SayHeadlineWait(const QString& language = {});
    static QString SayTextSearching(const QString& language = {});
    static QString SayHeadlineFoundUpdate(const QString& language = {});
    static QString SayTextFound1(const QString& language = {});
    static QString SayButtonStartDownload(const QString& language = {});
    static QString SayHeadlineDownloading(const QString& language = {});
    static QString SayDownloadProgress(const QString& language = {});
    static QString SayHeadlineDownloadComplete(const QString& language = {});
    static QString SayDownloadComplete(const QString& language = {});
    static QString SayButtonComplete(const QString& language = {});
    static QString SayHeadlineLatestRelease(const QString& language = {});
    static QString SayTextLatestRelease(const QString& language = {});
    static QString SayHeadlineError(const QString& language = {});
    static QString SayTextErrorNetwork(const QString& language = {});
    static QString SayTextErrorContents(const QString& language = {});
    static QString SayButtonVisitWebsite(const QString& language = {});
    static QString SayHeadlineDownloadFailed(const QString& language = {});
    static QString SayCauseNoServer(const QString& language = {});
    static QString SayCauseCertificate(const QString& language = {});
    static QString SayCauseStatus(const QString& language = {});
    static QString SayCauseNotPackage(const QString& language = {});
    static QString SayCauseStalled(const QString& language = {});
    static QString SayCauseTimedOut(const QString& language = {});
    static QString SayCauseConnection(const QString& language = {});
    static QString SayCauseWrite(const QString& language = {});
    static QString SayCauseTooLarge(const QString& language = {});

    // The user's text for a cause; empty for none.
    static QString CauseText(const UpdateFailure& failure);

    static constexpr int DesignWidth = 480;
    static constexpr int DesignHeight = 230;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    WUpdatesCheck();
    void CreateControls();
    void Event_Open(const QVariantMap* checkResult);
    void CheckFinished(const QVariantMap& result);
    void TimerThreadWorkflow_Action();
    void BBAction_Action();
    void BBCancel_Action();
    void DownloadPackage();
    void SocketDownload_ReceiveProgress(qint64 received, qint64 total);
    void SocketDownload_Error(const UpdateFailure& failure, const QString& logLine);
    // The known cause's text (followed by general when generalToo), or general alone when no cause is known.
    QString FailureMessage(const QString& general, bool generalToo) const;
    void SocketDownload_DownloadComplete();
    void SetHeadline(const QColor& colour, const QString& text);
    static void SetCaption(MyBevelButton* button, const QString& caption);

    int m_workflowStatus = Checking;
    QString m_downloadFile;
    QString m_downloadItem;
    UpdateFailure m_failure;
    QPointer<UpdatePackageDownload> m_download;
    QTimer TimerThreadWorkflow;

    CPictureCanvas* CBackground = nullptr;
    QLabel* LHeadline = nullptr;
    MyLine* MyLine1 = nullptr;
    QLabel* LMessage = nullptr;
    QLabel* LDownloadStatus = nullptr;
    MyProgressBar* PBDownloadStatus = nullptr;
    MyBevelButton* BBAction = nullptr;
    MyBevelButton* BBCancel = nullptr;
};
