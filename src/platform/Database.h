#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <shared_mutex>
#include <thread>

struct sqlite3;

class Statement;

// One connection to an encrypted SQLite file. The key is handed to the engine through its key API, never spliced
// into SQL text, and the connection counts as made only after a probe read succeeds: with a wrong key the engine
// answers SQLITE_NOTADB on that first read.
class Database
{
public:
    enum class Mode
    {
        OpenExisting,
        CreateNew,
        ReadOnly
    };

    // Keeps the connection for the calling thread alone while it lives: a call from another thread meanwhile is
    // refused at once, as SQLITE_BUSY, rather than reaching a file that the holder is about to replace (where a write
    // would answer OK and be lost) or a connection that the holder is closing. It first waits for the calls of other
    // threads under way.
    class ExclusiveUse
    {
    public:
        explicit ExclusiveUse(Database& database);
        ~ExclusiveUse();
        ExclusiveUse(const ExclusiveUse&) = delete;
        ExclusiveUse& operator=(const ExclusiveUse&) = delete;

    private:
        Database& m_database;
    };

    // One call of the calling thread on the connection, admitted unless another thread keeps it (ExclusiveUse).
    class Call
    {
    public:
        explicit Call(const Database& database);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        bool Admitted() const { return m_admitted; }

    private:
        const Database& m_database;
        bool m_shared = false;
        bool m_admitted = false;
    };

    // The error code of a call that was refused because another thread keeps the connection (SQLITE_BUSY).
    static constexpr int RefusedCode = 5;

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;

    // Opens (or creates) the file at path keyed with key. Returns false with ErrorCode and ErrorMessage set when the
    // file cannot be opened, the key is empty, or the probe read fails.
    bool Connect(const QString& path, const QByteArray& key, Mode mode = Mode::OpenExisting);
    // False also for a thread while another one keeps the connection (ExclusiveUse).
    bool IsConnected() const;
    void Close();

    // Re-encrypts the open database in place with a new, non-empty key. Only for a file that holds nothing yet: the
    // engine answers OK also when the re-encryption did not take (a full disk), and the connection then encrypts with
    // the new key a file still under the old one. A project's key is changed through a verified copy instead.
    bool Rekey(const QByteArray& newKey);

    // Runs statements that take no parameters and return no rows (schema, pragmas, transaction control).
    bool Execute(const QString& sql);

    bool Begin() { return Execute(QStringLiteral("BEGIN TRANSACTION")); }
    bool Commit() { return Execute(QStringLiteral("COMMIT")); }
    bool Rollback() { return Execute(QStringLiteral("ROLLBACK")); }
    bool InTransaction() const;

    // For a thread whose last call was refused because another one kept the connection, the refusal.
    int ErrorCode() const;
    QString ErrorMessage() const;
    QString Path() const { return m_path; }

    // Records the engine's current error on this connection (used by Statement).
    void TakeEngineError();
    void SetError(int code, const QString& message);
    void ClearError();

    sqlite3* Handle() const { return m_db; }

    // How long a statement waits for a lock that another connection holds briefly (a backup copy, another tool)
    // before it fails with SQLITE_BUSY. Applies to connections made afterwards; tests shorten it.
    static constexpr int DefaultBusyTimeoutMs = 5000;
    static void SetBusyTimeout(int milliseconds);
    static int BusyTimeout();

private:
    bool ApplyKeyAndProbe(const QByteArray& key);
    // The same as the public calls, for a caller that has been admitted already.
    void CloseHere();
    bool ExecuteHere(const QString& sql);
    // Another thread keeps the connection (ExclusiveUse), or did when it refused this thread's last call.
    bool RefusedHere() const;

    // Guards the object rather than the handle: it is not moved with a connection.
    mutable std::shared_mutex m_gate;
    std::atomic<std::thread::id> m_holder{};

    sqlite3* m_db = nullptr;
    QString m_path;
    int m_errorCode = 0;
    QString m_errorMessage;
};
