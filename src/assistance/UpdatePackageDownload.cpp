/*
 * Fetches a package over the network and writes it portion by portion through an AtomicFileWriter.
 * Start opens the file and sends the request; Read then checks and stores each portion, and
 * ReplyFinished judges the whole transfer and either commits the file or fails. A stall timer,
 * restarted by each portion, aborts a silent transfer. Every failure after the request is sent
 * goes through Fail, which clears the reply and the file before it reports, so a set m_reply means
 * that a download is running.
 */
#include "UpdatePackageDownload.h"

#include "AssistanceControls.h"
#include "UpdatesTiming.h"
#include "platform/AtomicFileWriter.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <atomic>

namespace {
// Shared by all downloads and read afresh for each portion, so a changed bound also applies to a
// transfer already running.
std::atomic<qint64> maxPackageBytes{UpdatePackageDownload::DefaultMaxPackageBytes};
} // namespace

void UpdatePackageDownload::SetMaxPackageBytes(qint64 bytes)
{
    maxPackageBytes = bytes;
}

UpdatePackageDownload::UpdatePackageDownload(const QUrl& url, const QString& targetPath, QObject* parent)
    : QObject(parent), m_url(url), m_targetPath(targetPath)
{
    m_stall.setSingleShot(true);
    // The flag is set before the abort because aborting makes the reply finish, and ReplyFinished
    // must already see that the stall was the reason.
    connect(&m_stall, &QTimer::timeout, this, [this] {
        m_stalled = true;
        if (m_reply != nullptr) {
            m_reply->abort();
        }
    });
}

UpdatePackageDownload::~UpdatePackageDownload()
{
    Cancel();
}

void UpdatePackageDownload::Start()
{
    m_received = 0;
    m_file = std::make_unique<AtomicFileWriter>(m_targetPath);
    // The file is opened before anything is sent, so an unwritable folder costs no request. The
    // reason is copied first, since the writer that holds it is released before the signal goes
    // out.
    if (!m_file->Open()) {
        const QString reason = m_file->ErrorString();
        m_file.reset();
        emit Failed(UpdateFailure{UpdateFailure::Cause::Write, reason},
                    QStringLiteral("The software package could not be written to ") + m_targetPath +
                        QStringLiteral(": ") + reason);
        return;
    }
    m_network = new QNetworkAccessManager(this);
    m_reply = AssistanceControls::HttpsOnlyGet(*m_network, m_url);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdatePackageDownload::Read);
    connect(m_reply, &QNetworkReply::finished, this, &UpdatePackageDownload::ReplyFinished);
    // Started together with the request, so a server that never answers at all also counts as
    // stalled.
    m_stall.start(UpdatesTiming::DownloadStallMilliseconds());
}

bool UpdatePackageDownload::StatusIsOkay() const
{
    return m_reply != nullptr && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

void UpdatePackageDownload::Read()
{
    // Any arriving data restarts the limit, so it bounds the silence between portions and not the
    // length of the whole download.
    m_stall.start(UpdatesTiming::DownloadStallMilliseconds());
    if (!StatusIsOkay()) {
        // Another status's body (an error page) is never written; the ending reports the status.
        m_reply->readAll();
        return;
    }
    const QByteArray portion = m_reply->readAll();
    m_received += portion.size();
    // The smaller of the announced size and the fixed most: a server announcing a huge size cannot fill the disk, and
    // a package announced larger than any may be is refused before its first byte is written.
    const qint64 most = maxPackageBytes.load();
    const qint64 announced = AnnouncedSize();
    if (announced > most) {
        Fail(UpdateFailure{UpdateFailure::Cause::TooLarge, QString::number(most)},
             QStringLiteral("Download of the software package refused: the server announced %1 bytes, more than %2; "
                            "it was removed.")
                 .arg(announced)
                 .arg(most));
        return;
    }
    // With 5,000,000 bytes announced, byte 5,000,001 ends the transfer; with no announced size
    // (-1) only the fixed most applies. The portion that crosses the bound is not written.
    const qint64 bound = announced >= 0 ? announced : most;
    if (m_received > bound) {
        Fail(UpdateFailure{UpdateFailure::Cause::TooLarge, QString::number(bound)},
             QStringLiteral("Download of the software package stopped: more than %1 bytes arrived; it was removed.")
                 .arg(bound));
        return;
    }
    // The first portions may be shorter than the signature, so its four bytes are gathered across
    // them: after "PK" alone, the next portion gives only its first two bytes. Judging waits until
    // all four are there.
    if (m_head.size() < ZipSignature().size()) {
        m_head += portion.left(ZipSignature().size() - m_head.size());
        if (m_head.size() >= ZipSignature().size() && m_head != ZipSignature()) {
            Fail(UpdateFailure{UpdateFailure::Cause::NotPackage, QString()},
                 QStringLiteral("The downloaded file is no software package (no ZIP signature); it was removed."));
            return;
        }
    }
    // A short write counts as a failure too, because the file would lack bytes in the middle. The
    // arguments are built before Fail runs, while m_file still exists.
    if (m_file->Device().write(portion) != portion.size()) {
        Fail(UpdateFailure{UpdateFailure::Cause::Write, m_file->WriteErrorString()},
             QStringLiteral("The software package could not be written to ") + m_targetPath + QStringLiteral(": ") +
                 m_file->WriteErrorString());
        return;
    }
    // Told after every portion: the reply's own progress comes at most once a tenth of a second, so a transfer that
    // stalls right after a burst went on showing less than had arrived, or nothing when the burst came within the
    // first tenth.
    emit Progress(m_received, announced);
}

// Gives -1 also for a body in any encoding but identity; such a download is then held only to the
// fixed most, and its length is not compared at the end.
qint64 UpdatePackageDownload::AnnouncedSize() const
{
    // A compressed body's announced length counts the compressed bytes, not those that arrive here.
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity") {
        return -1;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() ? length.toLongLong() : -1;
}

void UpdatePackageDownload::ReplyFinished()
{
    // The reply is gone once the download has been failed or cancelled, and there is nothing left
    // to report.
    if (m_reply == nullptr) {
        return;
    }
    m_stall.stop();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_stalled) {
        // Tested first because the timer's abort also leaves a network error on the reply, which
        // would hide the stall. The limit is logged in seconds, so 1500 milliseconds read as
        // "1.5".
        Fail(UpdateFailure{UpdateFailure::Cause::Stalled, QString()},
             QStringLiteral("Download of the software package stalled: no data for ") +
                 QString::number(UpdatesTiming::DownloadStallMilliseconds() / 1000.0) + QStringLiteral(" seconds."));
    } else if (m_reply->error() != QNetworkReply::NoError && status == 0) {
        // Status 0 means that the attribute is missing: no HTTP answer came, so the network error
        // is all there is to tell.
        Fail(UpdateFailure::FromNetworkError(m_reply->error(), m_reply->errorString()),
             QStringLiteral("TCP network socket error #") + QString::number(static_cast<int>(m_reply->error())) +
                 QStringLiteral("."));
    } else if (status != 200) {
        // Qt also sets a network error for statuses such as 404, so the status is told before
        // errors are looked at again.
        Fail(UpdateFailure{UpdateFailure::Cause::Status, QString::number(status)},
             QStringLiteral("Download of the software package failed with HTTP status ") + QString::number(status) +
                 QStringLiteral("."));
    } else if (m_reply->error() != QNetworkReply::NoError) {
        // The server answered 200, but the transfer broke off afterwards.
        Fail(UpdateFailure::FromNetworkError(m_reply->error(), m_reply->errorString()),
             QStringLiteral("TCP network socket error #") + QString::number(static_cast<int>(m_reply->error())) +
                 QStringLiteral("."));
    } else if (m_head != ZipSignature()) {
        // Read refuses a wrong signature as soon as four bytes are there; this catches a body that
        // ended before that, even an empty one.
        Fail(UpdateFailure{UpdateFailure::Cause::NotPackage, QString()},
             QStringLiteral("The downloaded file is no software package (no ZIP signature); it was removed."));
    } else if (AnnouncedSize() >= 0 && m_received != AnnouncedSize()) {
        // A body shorter than announced may begin like a ZIP file and still be cut off, so it must
        // not reach the target.
        const QString shortBy = QStringLiteral("Download of the software package ended after %1 of %2 bytes; it was "
                                               "removed.")
                                    .arg(m_received)
                                    .arg(AnnouncedSize());
        Fail(UpdateFailure{UpdateFailure::Cause::Connection, shortBy}, shortBy);
    } else if (!m_file->Commit()) {
        Fail(UpdateFailure{UpdateFailure::Cause::Write, m_file->ErrorString()},
             QStringLiteral("The software package could not be written to ") + m_targetPath + QStringLiteral(": ") +
                 m_file->ErrorString());
    } else {
        // The writer and the reply are let go before the signal, so a receiver of Completed finds
        // IsRunning false.
        m_file.reset();
        m_reply->deleteLater();
        m_reply = nullptr;
        emit Completed();
    }
}

// Cleans up first and reports second, so the temporary file is gone and IsRunning is false when a
// receiver runs. Members are null afterwards, which is why Read returns right after each call.
void UpdatePackageDownload::Fail(const UpdateFailure& failure, const QString& logLine)
{
    Discard();
    emit Failed(failure, logLine);
}

void UpdatePackageDownload::Cancel()
{
    Discard();
}

// Can be called at any time and repeatedly, since each part is skipped when already released; the
// destructor relies on this through Cancel.
void UpdatePackageDownload::Discard()
{
    m_stall.stop();
    if (m_reply != nullptr) {
        QNetworkReply* reply = m_reply;
        // The member is cleared and the signals are cut before the abort, because the abort makes
        // the reply finish and would otherwise call ReplyFinished in the middle of the clean-up.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    if (m_file) {
        // The temporary file goes; the target keeps whatever it held before.
        m_file->Discard();
        m_file.reset();
    }
}
