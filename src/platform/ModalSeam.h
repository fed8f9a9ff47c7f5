#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

// The one door through which every modal question, note and file dialogue passes. In the program it shows the real
// dialogue. Tests queue what the user would do next, a handler for the next dialogue or the next file name, so that
// no test ever blocks in exec(); in scripted mode a dialogue nobody answered is rejected and counted instead.
class ModalSeam
{
public:
    // Receives the dialogue, built and ready to show; returns the dialogue's result code. It may click buttons.
    using DialogHandler = std::function<int(QDialog&)>;

    static int Exec(QDialog& dialog);
    // acceptLabel: the caption of the dialogue's accept button; empty keeps the system's own.
    static QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                                const QString& acceptLabel = QString());
    static QStringList OpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter);
    // defaultSuffix (without its point): added by the dialogue to a name typed without one, before it asks whether
    // an existing file is to be replaced.
    static QString SaveFileName(QWidget* parent, const QString& caption, const QString& path, const QString& filter,
                                const QString& acceptLabel = QString(), const QString& defaultSuffix = QString());
    static QString ExistingFolder(QWidget* parent, const QString& caption, const QString& folder);

    // True while a dialogue is being answered (shown, or in the hands of a test's handler): somebody waits for it
    // in a nested event loop, and the windows of that wait must not be closed under it.
    static bool IsWaiting();

    // While set, no dialogue is shown: each one counts as closed without an answer (rejected, no file chosen), the
    // way a dialogue ends that nobody is there to answer.
    static void SetNobodyAnswers(bool nobodyAnswers);

    // Test control.
    static void SetScripted(bool scripted);
    static bool IsScripted();
    static void QueueDialogHandler(DialogHandler handler);
    // Queues the answer of the next file dialogue; an empty text stands for Cancel.
    static void QueueFileName(const QString& path);
    static int PendingCount();
    static int UnansweredCount();
    static void Reset();
};
