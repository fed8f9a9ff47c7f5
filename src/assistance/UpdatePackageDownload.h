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
class AtomicFileWriter;

// Streams a release package into a temporary file beside its target and renames it to the target only when the
// transfer ended complete with status 200 and the body begins with the ZIP signature; an earlier file of that name is
// replaced then. Every other ending (an error, another status, no ZIP package, no data for
// UpdatesTiming::DownloadStallMilliseconds, Cancel, destruction) removes the temporary file and leaves the target as
// it was. Redirections are followed to HTTPS only; certificates are verified. A body longer than the size the server
// announced or than the most a package may have, whichever is smaller, is stopped and removed, and a package announced
// larger than that most is refused at once: a server cannot fill the disk. Both end as too large.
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

    // The most a package may have, whatever size the server announces: far beyond any real release package (a few
    // dozen megabytes), far below what would fill a user's disk.
    static constexpr qint64 DefaultMaxPackageBytes = 1024LL * 1024 * 1024;
    // Tests lower the bound.
    static void SetMaxPackageBytes(qint64 bytes);

    // The local file header signature with which every ZIP file begins.
    static QByteArray ZipSignature() { return QByteArrayLiteral("PK\x03\x04"); }

signals:
    // After each portion written: the bytes received so far and the announced size (-1 when none was announced).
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
    // The body's size as the server announced it, -1 when it announced none.
    qint64 AnnouncedSize() const;

    QUrl m_url;
    QString m_targetPath;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<AtomicFileWriter> m_file;
    qint64 m_received = 0;
    QByteArray m_head;
    QTimer m_stall;
    bool m_stalled = false;
};
