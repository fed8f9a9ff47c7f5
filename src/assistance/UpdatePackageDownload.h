#pragma once

#include "UpdateFailure.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

// Streams a release package into a temporary file beside its target and renames it to the target only when the
// transfer ended complete with status 200 and the body begins with the ZIP signature; an earlier file of that name is
// replaced then. Every other ending (an error, another status, no ZIP package, no data for
// UpdatesTiming::DownloadStallMilliseconds, Cancel, destruction) removes the temporary file and leaves the target as
// it was. Redirections are followed to HTTPS only; certificates are verified.
class UpdatePackageDownload : public QObject
{
    Q_OBJECT

public:
    UpdatePackageDownload(const QUrl& url, const QString& targetPath, QObject* parent = nullptr);
    ~UpdatePackageDownload() override;

    // Opens the temporary file and sends the request; a file that cannot be made ends in Failed at once.
    void Start();
    // Stops the transfer and removes the temporary file; nothing is reported afterwards.
    void Cancel();
    bool IsRunning() const { return m_reply != nullptr; }

    // The local file header signature with which every ZIP file begins.
    static QByteArray ZipSignature() { return QByteArrayLiteral("PK\x03\x04"); }

signals:
    void Progress(qint64 received, qint64 total);
    void Completed();
    // failure: the cause that the window shows; logLine: the Warning that tells why the download failed.
    void Failed(const UpdateFailure& failure, const QString& logLine);

private:
    void Read();
    void ReplyFinished();
    void Fail(const UpdateFailure& failure, const QString& logLine);
    void Discard();
    bool StatusIsOkay() const;

    QUrl m_url;
    QString m_targetPath;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_head;
    QTimer m_stall;
    bool m_stalled = false;
};
