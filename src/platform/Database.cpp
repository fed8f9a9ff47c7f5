/*
 * Opens, keys, rekeys and runs SQL on one encrypted SQLite connection, and lets one thread keep
 * that connection to itself for a while. Public operations first make a Call, which takes the gate
 * shared or is refused at once while another thread has ExclusiveUse; the private steps, such as
 * CloseHere and ExecuteHere, take no gate and rely on the caller's admission. Connect opens the
 * file, applies the key and cipher settings, then probes with a read. Engine failures are kept in
 * the object, while a refusal is noted per thread and leaves the stored error alone.
 */
#include "Database.h"

#include "CipherSettings.h"

#include <QFileInfo>
#include <atomic>
#include <sqlcipher/sqlite3.h>

static_assert(Database::RefusedCode == SQLITE_BUSY);

namespace {
std::atomic<int> busyTimeoutMs{Database::DefaultBusyTimeoutMs};
// The connection that refused this thread's last call on it, so that its error says so after the holder has ended.
thread_local const Database* refusedHere = nullptr;
} // namespace

// Read only when Connect opens a file, so connections already open keep the timeout they were
// given.
void Database::SetBusyTimeout(int milliseconds)
{
    busyTimeoutMs = milliseconds;
}

int Database::BusyTimeout()
{
    return busyTimeoutMs;
}

Database::ExclusiveUse::ExclusiveUse(Database& database) : m_database(database)
{
    // Waits until the admitted calls of other threads have ended, as each holds the gate shared.
    // The holder is named only after that.
    m_database.m_gate.lock();
    m_database.m_holder = std::this_thread::get_id();
}

Database::ExclusiveUse::~ExclusiveUse()
{
    // Cleared while the gate is still locked; after the unlock it could wipe out the id of the
    // next holder.
    m_database.m_holder = std::thread::id();
    m_database.m_gate.unlock();
}

Database::Call::Call(const Database& database) : m_database(database)
{
    // The holder already owns the gate exclusively and must not lock it again. It passes without a
    // shared lock, so the destructor has none to release.
    if (m_database.m_holder.load() == std::this_thread::get_id()) {
        m_admitted = true;
        return;
    }
    m_shared = m_database.m_gate.try_lock_shared();
    m_admitted = m_shared;
    if (!m_admitted) {
        refusedHere = &m_database;
    } else if (refusedHere == &m_database) {
        refusedHere = nullptr;
    }
}

Database::Call::~Call()
{
    if (m_shared) {
        m_database.m_gate.unlock_shared();
    }
}

bool Database::RefusedHere() const
{
    const std::thread::id holder = m_holder.load();
    // The first test covers a refusal whose holder has since finished, the second a holder at work
    // now, even if this thread has made no call yet.
    return refusedHere == this || (holder != std::thread::id() && holder != std::this_thread::get_id());
}

Database::~Database()
{
    if (refusedHere == this) {
        refusedHere = nullptr;
    }
    CloseHere();
}

Database::Database(Database&& other) noexcept
    : m_db(other.m_db), m_path(std::move(other.m_path)), m_errorCode(other.m_errorCode),
      m_errorMessage(std::move(other.m_errorMessage))
{
    other.m_db = nullptr;
}

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        Close();
        m_db = other.m_db;
        m_path = std::move(other.m_path);
        m_errorCode = other.m_errorCode;
        m_errorMessage = std::move(other.m_errorMessage);
        other.m_db = nullptr;
    }
    return *this;
}

// Also false when the call is refused, so false does not prove that the connection is closed.
bool Database::IsConnected() const
{
    const Call call(*this);
    return call.Admitted() && m_db != nullptr;
}

int Database::ErrorCode() const
{
    return RefusedHere() ? RefusedCode : m_errorCode;
}

QString Database::ErrorMessage() const
{
    return RefusedHere() ? QStringLiteral("the connection is kept by a change of the file") : m_errorMessage;
}

bool Database::Connect(const QString& path, const QByteArray& key, Mode mode)
{
    const Call call(*this);
    if (!call.Admitted()) {
        return false;
    }
    // The old connection goes before anything is checked, so a failed Connect leaves none open.
    CloseHere();
    ClearError();
    m_path = path;
    if (key.isEmpty()) {
        // An empty key would make the engine read and write plain, unencrypted files.
        SetError(SQLITE_MISUSE, QStringLiteral("an empty key is not accepted"));
        return false;
    }
    if (mode == Mode::CreateNew && QFileInfo::exists(path)) {
        SetError(SQLITE_CANTOPEN, QStringLiteral("the file exists already"));
        return false;
    }
    // Several threads may be admitted together under the shared gate, so the engine has to
    // serialize their use of the connection.
    int flags = SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
    case Mode::OpenExisting:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::CreateNew:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    }
    sqlite3* db = nullptr;
    const QByteArray nativePath = path.toUtf8();
    const int rc = sqlite3_open_v2(nativePath.constData(), &db, flags, nullptr);
    // The engine usually hands out a handle even when opening fails; it holds the error text and
    // still has to be closed.
    m_db = db;
    if (rc != SQLITE_OK) {
        if (db != nullptr) {
            TakeEngineError();
        } else {
            SetError(rc, QString::fromUtf8(sqlite3_errstr(rc)));
        }
        CloseHere();
        return false;
    }
    // Keeps error codes to the primary ones: SQLITE_BUSY_RECOVERY (261) arrives as SQLITE_BUSY
    // (5), the value of RefusedCode.
    sqlite3_extended_result_codes(m_db, 0);
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    if (!ApplyKeyAndProbe(key)) {
        const int code = m_errorCode;
        const QString message = m_errorMessage;
        CloseHere();
        SetError(code, message);
        return false;
    }
    return true;
}

bool Database::ApplyKeyAndProbe(const QByteArray& key)
{
    if (sqlite3_key_v2(m_db, "main", key.constData(), static_cast<int>(key.size())) != SQLITE_OK) {
        TakeEngineError();
        return false;
    }
    for (const QString& pragma : CipherSettings::Pragmas()) {
        if (!ExecuteHere(pragma)) {
            return false;
        }
    }
    // The first read decrypts page 1; a wrong key or a file that is no database fails here.
    return ExecuteHere(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

void Database::Close()
{
    const Call call(*this);
    if (call.Admitted()) {
        CloseHere();
    }
}

void Database::CloseHere()
{
    if (m_db != nullptr) {
        // With statements still unfinalized, this form does not fail as busy; the engine frees the
        // connection once the last one is finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool Database::Rekey(const QByteArray& newKey)
{
    const Call call(*this);
    if (!call.Admitted()) {
        return false;
    }
    ClearError();
    if (m_db == nullptr) {
        SetError(SQLITE_MISUSE, QStringLiteral("the database is not open"));
        return false;
    }
    if (newKey.isEmpty()) {
        SetError(SQLITE_MISUSE, QStringLiteral("an empty key is not accepted"));
        return false;
    }
    if (sqlite3_rekey_v2(m_db, "main", newKey.constData(), static_cast<int>(newKey.size())) != SQLITE_OK) {
        TakeEngineError();
        return false;
    }
    return true;
}

bool Database::Execute(const QString& sql)
{
    const Call call(*this);
    return call.Admitted() && ExecuteHere(sql);
}

bool Database::ExecuteHere(const QString& sql)
{
    if (m_db == nullptr) {
        SetError(SQLITE_MISUSE, QStringLiteral("the database is not open"));
        return false;
    }
    const QByteArray utf8 = sql.toUtf8();
    char* message = nullptr;
    // Runs each statement in sql in turn and drops result rows. It stops at the first failure;
    // outside a transaction, the earlier statements stay in effect.
    const int rc = sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        SetError(rc, message != nullptr ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_free(message);
        return false;
    }
    ClearError();
    return true;
}

bool Database::InTransaction() const
{
    const Call call(*this);
    // The engine leaves autocommit mode at BEGIN and returns to it at COMMIT or ROLLBACK, so 0
    // means a transaction is open.
    return call.Admitted() && m_db != nullptr && sqlite3_get_autocommit(m_db) == 0;
}

void Database::TakeEngineError()
{
    if (m_db == nullptr) {
        return;
    }
    SetError(sqlite3_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void Database::SetError(int code, const QString& message)
{
    m_errorCode = code;
    m_errorMessage = message;
}

void Database::ClearError()
{
    m_errorCode = 0;
    m_errorMessage.clear();
}
