#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

class QNetworkAccessManager;
class QNetworkReply;

// One run of the update check on the event loop. It owns everything it needs and deletes itself once it has
// reported Finished, so a window that started it may close at any time. The request follows redirections to HTTPS
// only, verifies certificates, reads at most BodyLimit bytes of the answer, and is ended when the whole request
// takes longer than UpdatesTiming::CheckLimitMilliseconds.
class UpdatesCheckRequest : public QObject
{
    Q_OBJECT

public:
    UpdatesCheckRequest();
    ~UpdatesCheckRequest() override;

    // Writes the first log line and the new last search date, then asks the reachability check.
    void Start();

    // A product page is a small HTML page; anything beyond this is not read.
    static constexpr qint64 BodyLimit = 2 * 1024 * 1024;

signals:
    void Finished(const QVariantMap& result);

private:
    void Reachability(int answer);
    void Request();
    void Read();
    void ReplyFinished();
    void Finish();

    QVariantMap m_result;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    QTimer m_limit;
    QByteArray m_body;
    bool m_bodyLimitReached = false;
    bool m_timedOut = false;
    bool m_finished = false;
};
