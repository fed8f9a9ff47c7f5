/*
 * Compiles one SQL statement, binds its parameters, steps through its rows and reads their
 * columns. The constructor leaves m_stmt null when it fails; binds and steps then fail and column
 * reads come back empty, so callers may check once at the end. Values are bound before the first
 * Step, columns are read after a Step that returned Row, and Reset must come before binding again.
 * Engine errors from preparing, binding and stepping are handed to the shared Database.
 */
#include "Statement.h"

#include "Database.h"

#include <sqlcipher/sqlite3.h>

Statement::Statement(Database& database, const QString& sql) : m_database(database)
{
    const Database::Call call(database);
    if (!call.Admitted()) {
        return;
    }
    if (database.Handle() == nullptr) {
        database.SetError(SQLITE_MISUSE, QStringLiteral("the database is not open"));
        return;
    }
    // Only the first statement in the text is compiled, as no tail pointer is passed. Blank or
    // comment-only SQL succeeds in the engine yet leaves m_stmt null, so IsValid() is false
    // without an engine error.
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(database.Handle(), utf8.constData(), static_cast<int>(utf8.size()), &m_stmt, nullptr) !=
        SQLITE_OK) {
        database.TakeEngineError();
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

Statement::~Statement()
{
    // Runs before m_boundBytes is destroyed, so the engine lets go of the bound pointers while
    // their bytes still exist. A null statement is a no-op.
    sqlite3_finalize(m_stmt);
}

bool Statement::CheckBind(int rc)
{
    if (rc != SQLITE_OK) {
        m_database.TakeEngineError();
        return false;
    }
    return true;
}

bool Statement::BindText(int index, const QString& value)
{
    return BindUtf8Text(index, value.toUtf8());
}

bool Statement::BindUtf8Text(int index, const QByteArray& utf8)
{
    // The engine counts parameters from 1, so index 0 here binds its first one. SQLITE_STATIC
    // makes it keep the pointer without copying, which is why the bytes go through Keep.
    return m_stmt != nullptr &&
           CheckBind(sqlite3_bind_text64(m_stmt, index + 1, Keep(index, utf8), static_cast<sqlite3_uint64>(utf8.size()),
                                         SQLITE_STATIC, SQLITE_UTF8));
}

const char* Statement::Keep(int index, const QByteArray& bytes)
{
    // The engine reads bound bytes where they are, so that a long text (a whole record index) or a container of many
    // megabytes is not copied once more; they are kept until the parameter is bound anew or the statement ends.
    if (static_cast<size_t>(index) >= m_boundBytes.size()) {
        // Growing the vector moves the QByteArray objects but not their heap data, so pointers
        // bound earlier stay valid.
        m_boundBytes.resize(static_cast<size_t>(index) + 1);
    }
    QByteArray& kept = m_boundBytes[static_cast<size_t>(index)];
    kept = bytes;
    return kept.constData();
}

bool Statement::BindInteger(int index, qint64 value)
{
    return m_stmt != nullptr && CheckBind(sqlite3_bind_int64(m_stmt, index + 1, value));
}

bool Statement::BindBlob(int index, const QByteArray& value)
{
    if (m_stmt == nullptr) {
        return false;
    }
    // An empty QByteArray may carry a null pointer, which the engine would store as NULL rather than an empty blob.
    if (value.isEmpty()) {
        return CheckBind(sqlite3_bind_zeroblob(m_stmt, index + 1, 0));
    }
    return CheckBind(sqlite3_bind_blob64(m_stmt, index + 1, Keep(index, value),
                                         static_cast<sqlite3_uint64>(value.size()), SQLITE_STATIC));
}

bool Statement::BindNull(int index)
{
    return m_stmt != nullptr && CheckBind(sqlite3_bind_null(m_stmt, index + 1));
}

Statement::StepResult Statement::Step()
{
    const Database::Call call(m_database);
    if (m_stmt == nullptr || !call.Admitted()) {
        return StepResult::Error;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return StepResult::Row;
    }
    if (rc == SQLITE_DONE) {
        // Only a finished run clears the error; a Row leaves it as it was.
        m_database.ClearError();
        return StepResult::Done;
    }
    m_database.TakeEngineError();
    return StepResult::Error;
}

bool Statement::Run()
{
    // Rows are stepped over unread.
    StepResult result;
    do {
        result = Step();
    } while (result == StepResult::Row);
    return result == StepResult::Done;
}

bool Statement::Reset()
{
    if (m_stmt == nullptr) {
        return false;
    }
    // The result is ignored because sqlite3_reset repeats the error of the last step. Clearing the
    // bindings turns every parameter to NULL, so each must be bound again.
    sqlite3_reset(m_stmt);
    return sqlite3_clear_bindings(m_stmt) == SQLITE_OK;
}

int Statement::ColumnCount() const
{
    return m_stmt != nullptr ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::ColumnName(int index) const
{
    return m_stmt != nullptr ? QString::fromUtf8(sqlite3_column_name(m_stmt, index)) : QString();
}

int Statement::ColumnIndex(const QString& name) const
{
    const int count = ColumnCount();
    for (int i = 0; i < count; ++i) {
        // With duplicate names the leftmost column wins.
        if (ColumnName(i).compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

bool Statement::IsNull(int index) const
{
    return m_stmt == nullptr || sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

QString Statement::ColumnText(int index) const
{
    // Read where the engine holds the bytes: a long text (a whole record index) is not copied once more first.
    return QString::fromUtf8(ColumnView(index));
}

qint64 Statement::ColumnInteger(int index) const
{
    // NULL also reads as 0; IsNull tells it from a stored zero.
    return m_stmt != nullptr ? sqlite3_column_int64(m_stmt, index) : 0;
}

QByteArray Statement::ColumnBytes(int index) const
{
    return ColumnView(index).toByteArray();
}

QByteArray Statement::ColumnBytesInPlace(int index) const
{
    const QByteArrayView bytes = ColumnView(index);
    return QByteArray::fromRawData(bytes.data(), bytes.size());
}

QByteArrayView Statement::ColumnView(int index) const
{
    if (m_stmt == nullptr || index < 0 || index >= ColumnCount()) {
        return {};
    }
    const int type = sqlite3_column_type(m_stmt, index);
    if (type == SQLITE_NULL) {
        return {};
    }
    if (type == SQLITE_BLOB) {
        const void* data = sqlite3_column_blob(m_stmt, index);
        const int size = sqlite3_column_bytes(m_stmt, index);
        return QByteArrayView(static_cast<const char*>(data), size);
    }
    // The text call must precede the size call, since it may convert the value: an integer 42
    // becomes "42", size 2.
    const unsigned char* text = sqlite3_column_text(m_stmt, index);
    const int size = sqlite3_column_bytes(m_stmt, index);
    return QByteArrayView(reinterpret_cast<const char*>(text), size);
}
