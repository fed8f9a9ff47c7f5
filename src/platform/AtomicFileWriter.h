#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class AdvisoryFileLock;

// Writes a user's file complete or not at all. The bytes go to a new file beside the target (same folder, so the
// final rename cannot cross file systems); Commit flushes it and checks the flush, syncs it, renames it over the
// target and syncs the folder. Until Commit succeeds the target is byte-identical to what it was; a writer that is
// destroyed without a successful Commit removes its temporary file. Every failure keeps the reason the system gave
// ("No space left on device"), never a generic one. QSaveFile is not used: in Qt 6.4 its commit renames the file into
// place even when the final flush failed.
//
// A target that is a symbolic link (or a chain of them) stays a link: the file it names is the one written. Paths are
// resolved by the file system, as bytes: the folder of the file written is its real folder (links and ".." in it
// resolved as the system resolves them), and a name that is not valid UTF-8 is written as it is. A link in a folder
// that everyone may write to and that keeps others' files (sticky, as the system's temporary folder) is followed only
// when it belongs to the user or to the folder's owner; another user's link there is refused, since it could name any
// file of the user's. A replaced file is a new file with the old one's mode, owner, group, access control list and
// extended attributes of the user's namespace, as far as the process may set them; other hard links of the old file
// keep the old content. A target that the user could not write with a plain open (a read-only file) is refused with
// the system's reason.
//
// Each temporary file is recorded in the unfinished-write journal while it exists, and locked while it is written, so
// that the program's next start removes what a killed writer left, and no start removes what another running program
// is still writing. Nothing is ever removed for the shape of its name alone. A temporary file that the engine opens as
// a database may get the engine's "-journal" beside it; that one goes with it.
class AtomicFileWriter
{
public:
    enum class Access
    {
        // Files that hold a project or its settings, and copies of them: a new file is readable by the owner only
        // (0600), whatever the process umask; a replaced file keeps the mode its owner gave it (a project shared with
        // a group stays shared).
        OwnerOnly,
        // Other files (exports, reports, packages): the mode of the file being replaced, or 0666 less the umask for a
        // new file, as an ordinary write would give.
        AsOrdinaryFile
    };

    // The suffix of temporary files. A temporary file is named "<target name>.<random letters and digits><suffix>";
    // when that, with the engine's "-journal" after it, would pass the file system's limit of 255 bytes, the target
    // name is cut and followed by a fingerprint of the whole name.
    static QString UnfinishedSuffix() { return QStringLiteral(".unfinished"); }
    // What the engine appends to a database's name for its rollback journal.
    static QByteArray EngineJournalSuffix() { return QByteArrayLiteral("-journal"); }

    explicit AtomicFileWriter(const QString& targetPath, Access access = Access::AsOrdinaryFile);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file (a new name, never an existing file) and opens it for writing. False, with the
    // reason in ErrorString, when the target cannot be resolved, may not be written or followed, or the folder does
    // not take a new file.
    bool Open();
    // The open temporary file; write into it, then call Commit. A write that falls short (a full disk takes part of a
    // write without an error) is remembered, so that Commit refuses the file even when its caller did not look.
    QFile& Device() { return m_file; }
    // The temporary file's path, for a writer that writes by file name (a printer); it exists once Open succeeded.
    QString TemporaryPath() const { return QFile::decodeName(m_nativeTemporary); }
    // The file Commit replaces: the given path, and once Open ran, the file its symbolic links name in its real folder.
    QString TargetPath() const { return m_nativeTarget.isEmpty() ? m_givenPath : QFile::decodeName(m_nativeTarget); }

    // Lets lock hold the temporary file's lock too (it shares the writer's open file), so that the file stays locked
    // once the writer is done with it: a copy of a project that becomes the project. False when no file is open.
    bool ShareLock(AdvisoryFileLock& lock) const;

    // Finishes the file: flush (checked), sync, close, set the mode, rename over the target, sync the folder. Also
    // right after a writer that wrote by TemporaryPath, when Device was not written. False, with the reason in
    // ErrorString, and the target untouched and the temporary file removed, when any step fails.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Discard();

    QString ErrorString() const { return m_error; }
    // Why a write into Device failed: the system's reason for a short write, else the device's own error text.
    QString WriteErrorString() const
    {
        return m_file.HadShortWrite() ? m_file.ShortWriteReason() : m_file.errorString();
    }

    // Writes bytes as the whole content of targetPath through a writer. False, with the reason in error.
    static bool WriteWhole(const QString& targetPath, const QByteArray& bytes, Access access, QString* error);

    // A write past the process's file-size limit fails with the system's "File too large" instead of ending the
    // program with a signal. The program calls it once at its start. Programs it starts get the signal's default
    // back: a caught signal is reset when a program is started, where an ignored one would stay ignored.
    static void ReportFileSizeLimitAsError();

private:
    // A file that remembers the first write the system did not take whole, with the system's reason.
    class CheckedFile : public QFile
    {
    public:
        bool HadShortWrite() const { return !m_shortWriteReason.isNull(); }
        QString ShortWriteReason() const { return m_shortWriteReason; }

    protected:
        qint64 writeData(const char* data, qint64 length) override;

    private:
        QString m_shortWriteReason;
    };

    bool Fail(const QString& reason);

    QString m_givenPath;
    // The target and the temporary file as the system spells them, in the target's real folder; set by Open.
    QByteArray m_nativeTarget;
    QByteArray m_nativeTemporary;
    // The unfinished-write journal's entry for the temporary file; empty when none was written.
    QString m_journalEntry;
    Access m_access;
    CheckedFile m_file;
    QString m_error;
    bool m_committed = false;
};
