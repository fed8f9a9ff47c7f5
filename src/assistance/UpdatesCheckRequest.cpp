/*
 * Carries one update check from start to end and then deletes itself. Start records the search
 * date and asks whether the network is reachable, directly or on a worker thread; Reachability
 * passes a good answer on to Request, whose reply is gathered by Read and judged by ReplyFinished.
 * Each path ends in Finish, which hands over the one result dictionary that the steps have filled
 * in. MyIdentity::UpdatesCheck creates the object and ties its end to the caller's function.
 */
#include "UpdatesCheckRequest.h"

#include "AssistanceControls.h"
#include "MyIdentityUpdates.h"
#include "UpdateFailure.h"
#include "UpdatesTiming.h"
#include "core/App.h"
#include "core/MakerSite.h"
#include "core/MyIdentity.h"
#include "core/MyLog.h"
#include "core/MyStaticBasisTools.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <atomic>
#include <memory>

UpdatesCheckRequest::UpdatesCheckRequest()
{
    m_limit.setSingleShot(true);
    // The flag comes before the abort, so that ReplyFinished can tell a timeout from other
    // cancelled requests.
    connect(&m_limit, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        if (m_reply != nullptr) {
            m_reply->abort();
        }
    });
}

UpdatesCheckRequest::~UpdatesCheckRequest() = default;

void UpdatesCheckRequest::Start()
{
    m_result = MyIdentity::UpdatesCheckNewResult();
    MyLog::WriteEntry(QStringLiteral("Info"), QStringLiteral("Searching for new software releases."));
    // Stored before any network step, so a check that fails still counts as a search.
    QVariantMap dates = MyIdentity::SettingsDatesLoad();
    // The text has the form that UpdatesCheckDueAt parses; another format would make every stored
    // date unreadable and the search due each time. The other stored dates are loaded and saved
    // along with it.
    dates.insert(QStringLiteral("LastUpdateSearchDate"),
                 UpdatesTiming::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    MyIdentity::SettingsDatesSave(dates);

    const App* app = App::Instance();
    const bool reliable = app != nullptr && app->ConfigBool(QStringLiteral("ReliableWANCheck"));
    if (!reliable) {
        Reachability(MyStaticBasisTools::WANCheck(false));
        return;
    }
    // The reliable check waits up to 2.5 seconds for a ping; that wait must not hold the event loop.
    auto answer = std::make_shared<std::atomic<int>>(0);
    QThread* worker = QThread::create([answer] { answer->store(MyStaticBasisTools::WANCheck(true)); });
    // With this object as context, Reachability runs in its own thread and not in the worker, and
    // is not called once the object is destroyed.
    connect(worker, &QThread::finished, this, [this, answer] { Reachability(answer->load()); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void UpdatesCheckRequest::Reachability(int answer)
{
    // Only 1 counts as reachable; any other answer ends the check.
    if (answer != 1) {
        // The window's general network text tells this cause as it is.
        MyIdentity::UpdatesCheckNetworkFailure(m_result, QStringLiteral("No network connection available."),
                                               UpdateFailure{});
        Finish();
        return;
    }
    Request();
}

void UpdatesCheckRequest::Request()
{
    const QUrl page = MakerSite::MakerPageUrl(QString::fromLatin1(MyIdentity::ProductPagePath));
    if (!page.isValid()) {
        MyIdentity::UpdatesCheckNetworkFailure(
            m_result, QStringLiteral("No network source for update information: the maker's web server is not set."),
            UpdateFailure{UpdateFailure::Cause::NoServer, QString()});
        Finish();
        return;
    }
    m_network = new QNetworkAccessManager(this);
    m_reply = AssistanceControls::HttpsOnlyGet(*m_network, page);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdatesCheckRequest::Read);
    connect(m_reply, &QNetworkReply::finished, this, &UpdatesCheckRequest::ReplyFinished);
    // Runs once over the whole request and is not restarted by arriving data, so a slow trickle
    // cannot prolong the check.
    m_limit.start(UpdatesTiming::CheckLimitMilliseconds());
}

void UpdatesCheckRequest::Read()
{
    if (m_bodyLimitReached) {
        return;
    }
    // Reads only what still fits, so m_body never grows beyond BodyLimit. A page of exactly that
    // size with nothing waiting is not cut off here.
    m_body += m_reply->read(BodyLimit - m_body.size());
    if (m_body.size() >= BodyLimit && m_reply->bytesAvailable() > 0) {
        // What has been read is examined; the rest is not fetched.
        m_bodyLimitReached = true;
        // The abort can run ReplyFinished before it returns, which clears m_reply; the flag must
        // be set by then, and nothing here may use the reply afterwards.
        m_reply->abort();
    }
}

void UpdatesCheckRequest::ReplyFinished()
{
    m_limit.stop();
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (m_timedOut) {
        // Tested first, since the timer's abort would otherwise pass for an ordinary cancelled
        // request.
        MyIdentity::UpdatesCheckNetworkFailure(
            m_result, QStringLiteral("Network socket error... ") + QString::number(QNetworkReply::TimeoutError),
            UpdateFailure{UpdateFailure::Cause::TimedOut, QString()});
    } else if (m_bodyLimitReached || (status.isValid() && m_reply->error() != QNetworkReply::OperationCanceledError &&
                                      !m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())) {
        // Picks up bytes that arrived without a further readyRead. A body stopped at its limit is
        // evaluated as it stands, although its reply ended by an abort.
        if (!m_bodyLimitReached && m_reply->bytesAvailable() > 0) {
            Read();
        }
        // Any final HTTP answer comes here, a 404 as well, and the evaluation turns its status
        // into the cause. Cancelled requests and redirections that were not followed go to the
        // network failure below.
        MyIdentity::UpdatesCheckEvaluate(m_result, status.toInt(), m_body);
    } else {
        MyIdentity::UpdatesCheckNetworkFailure(
            m_result, QStringLiteral("Network socket error... ") + QString::number(static_cast<int>(m_reply->error())),
            UpdateFailure::FromNetworkError(m_reply->error(), m_reply->errorString()));
    }
    m_reply->deleteLater();
    m_reply = nullptr;
    Finish();
}

// The flag lets the result go out only once.
void UpdatesCheckRequest::Finish()
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    emit Finished(m_result);
    // Deletion waits for the event loop because Start or a reply's handler may still be running on
    // this object.
    deleteLater();
}

namespace MyIdentity {

void UpdatesCheck(QObject* receiver, std::function<void(const QVariantMap&)> done)
{
    // Created without a parent, so the check does not depend on the receiver's life; Finish
    // deletes it.
    auto* check = new UpdatesCheckRequest;
    // Connected before Start, because without the reliable check a missing network ends the check
    // inside Start, and done then runs before this function returns. With receiver as context, Qt
    // drops the call once receiver is destroyed.
    QObject::connect(check, &UpdatesCheckRequest::Finished, receiver,
                     [done = std::move(done)](const QVariantMap& result) {
                         if (done) {
                             done(result);
                         }
                     });
    check->Start();
}

} // namespace MyIdentity
