/*
 * Stands between the program and its modal dialogues, answering a call from a queue of prepared
 * answers or by showing the real dialogue. The file functions ask TakeFileAnswer first, while Exec
 * makes the same decision itself with a queue of handlers. Both look at the settings in one order:
 * nobodyAnswers, then the queue, then scripted, and only after these is a real dialogue shown.
 * Queues and settings share one state behind a mutex, which is let go before a handler or a
 * dialogue runs. A counter beside it tells IsWaiting whether an answer is still awaited.
 */
#include "ModalSeam.h"

#include <QDialog>
#include <QFileDialog>
#include <QMutex>
#include <QMutexLocker>
#include <QQueue>
#include <QtGlobal>

namespace {

struct SeamState
{
    QMutex mutex;
    bool scripted = false;
    QQueue<ModalSeam::DialogHandler> handlers;
    QQueue<QString> fileNames;
    // Dialogues turned away in scripted mode for want of a queued answer; those closed by
    // nobodyAnswers are not counted.
    int unanswered = 0;
    bool nobodyAnswers = false;
};

// The state is made at the first call, so a caller that runs during static initialisation finds it
// ready too.
SeamState& State()
{
    static SeamState state;
    return state;
}

// Dialogues being answered now, nested ones included; only the event loop's thread shows dialogues.
int g_openWaits = 0;

// Counts one dialogue as open for as long as it is being answered.
class OpenWait
{
public:
    OpenWait() { ++g_openWaits; }
    ~OpenWait() { --g_openWaits; }
    // A copy would lower the count a second time without having raised it.
    OpenWait(const OpenWait&) = delete;
    OpenWait& operator=(const OpenWait&) = delete;
};

// Takes the next scripted file answer; false when the real dialogue is to be shown.
bool TakeFileAnswer(QString& answer, const QString& caption)
{
    SeamState& state = State();
    QMutexLocker lock(&state.mutex);
    // Tested before the queue, so queued names stay there for later. The callers hand the empty
    // answer on as Cancel.
    if (state.nobodyAnswers) {
        answer.clear();
        return true;
    }
    // A queued name is used even when scripted mode is off; the mode matters only once the queue
    // is empty.
    if (!state.fileNames.isEmpty()) {
        answer = state.fileNames.dequeue();
        return true;
    }
    if (state.scripted) {
        ++state.unanswered;
        qWarning("ModalSeam: no scripted answer for the file dialogue \"%s\"", qUtf8Printable(caption));
        answer.clear();
        return true;
    }
    return false;
}

// The static file dialogue functions take no accept-button caption; a dialogue object does.
QString RunFileDialogue(QWidget* parent, const QString& caption, const QString& path, const QString& filter,
                        const QString& acceptLabel, QFileDialog::AcceptMode mode, const QString& defaultSuffix = {})
{
    const OpenWait wait;
    QFileDialog dialogue(parent, caption, path, filter);
    dialogue.setAcceptMode(mode);
    dialogue.setDefaultSuffix(defaultSuffix);
    // Opening takes one file that exists; saving must also accept a name that does not exist yet.
    dialogue.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialogue.setLabelText(QFileDialog::Accept, acceptLabel);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) {
        return QString();
    }
    return dialogue.selectedFiles().constFirst();
}

} // namespace

int ModalSeam::Exec(QDialog& dialog)
{
    SeamState& state = State();
    DialogHandler handler;
    {
        // The inner block ends the lock before the handler or exec() runs. Either may open a
        // further dialogue through this class, and a QMutex is not recursive, so holding it there
        // would block the nested call for good.
        QMutexLocker lock(&state.mutex);
        if (state.nobodyAnswers) {
            return QDialog::Rejected;
        }
        if (!state.handlers.isEmpty()) {
            handler = state.handlers.dequeue();
        } else if (state.scripted) {
            ++state.unanswered;
            qWarning("ModalSeam: no scripted answer for the dialogue \"%s\"", qUtf8Printable(dialog.windowTitle()));
            return QDialog::Rejected;
        }
    }
    const OpenWait wait;
    if (handler) {
        return handler(dialog);
    }
    return dialog.exec();
}

QString ModalSeam::OpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                                const QString& acceptLabel)
{
    QString answer;
    if (TakeFileAnswer(answer, caption)) {
        return answer;
    }
    if (acceptLabel.isEmpty()) {
        const OpenWait wait;
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }
    return RunFileDialogue(parent, caption, folder, filter, acceptLabel, QFileDialog::AcceptOpen);
}

QStringList ModalSeam::OpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter)
{
    QString answer;
    if (TakeFileAnswer(answer, caption)) {
        // One queued text stands for the whole selection, with its paths parted by line feeds, so
        // two paths with one line feed between them give two names. Empty text needs its own case,
        // as split would return a list holding one empty string.
        return answer.isEmpty() ? QStringList() : answer.split(u'\n');
    }
    const OpenWait wait;
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString ModalSeam::SaveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filter,
                                const QString& acceptLabel, const QString& defaultSuffix)
{
    QString answer;
    if (TakeFileAnswer(answer, caption)) {
        return answer;
    }
    // The static function has no parameter for a suffix either, so one of the two extras is enough
    // to need a dialogue object.
    if (acceptLabel.isEmpty() && defaultSuffix.isEmpty()) {
        const OpenWait wait;
        return QFileDialog::getSaveFileName(parent, caption, path, filter);
    }
    return RunFileDialogue(parent, caption, path, filter, acceptLabel, QFileDialog::AcceptSave, defaultSuffix);
}

QString ModalSeam::ExistingFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    QString answer;
    if (TakeFileAnswer(answer, caption)) {
        return answer;
    }
    const OpenWait wait;
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

void ModalSeam::SetScripted(bool scripted)
{
    SeamState& state = State();
    QMutexLocker lock(&state.mutex);
    state.scripted = scripted;
}

bool ModalSeam::IsScripted()
{
    SeamState& state = State();
    QMutexLocker lock(&state.mutex);
    return state.scripted;
}

void ModalSeam::QueueDialogHandler(DialogHandler handler)
{
    SeamState& state = State();
    QMutexLocker lock(&state.mutex);
    state.handlers.enqueue(std::move(handler));
}

void ModalSeam::QueueFileName(const QString& path)
{
    SeamState& state = State();
    QMutexLocker lock(&state.mutex);
    state.fileNames.enqueue(path);
}

int ModalSeam::PendingCount()
{
    SeamState& state = State();
    QMutexLocker lock(&state.mutex);
    // Both queues count together: two handlers and one file name still unused give 3.
    return static_cast<int>(state.handlers.size() + state.fileNames.size());
}

bool ModalSeam::IsWaiting()
{
    return g_openWaits > 0;
}

void ModalSeam::SetNobodyAnswers(bool nobodyAnswers)
{
    SeamState& state = State();
    QMutexLocker lock(&state.mutex);
    state.nobodyAnswers = nobodyAnswers;
}

int ModalSeam::UnansweredCount()
{
    SeamState& state = State();
    QMutexLocker lock(&state.mutex);
    return state.unanswered;
}

// Leaves scripted and nobodyAnswers as they are; whoever set one of them has to switch it back.
void ModalSeam::Reset()
{
    SeamState& state = State();
    QMutexLocker lock(&state.mutex);
    state.handlers.clear();
    state.fileNames.clear();
    state.unanswered = 0;
}
