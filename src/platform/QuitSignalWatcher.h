#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the signals by which the system asks a program to end (TERM, as a desktop sends at log-out; HUP, when its
// terminal goes; INT, a terminal's Control-C) into a Qt signal on the event loop, so that the program can end the way
// its user ends it. The handler itself only writes the signal's number into a pipe: nothing else is safe there.
class QuitSignalWatcher : public QObject
{
    Q_OBJECT

public:
    // The process's one watcher, its handlers installed when first asked for; a child of the application object.
    static QuitSignalWatcher* Instance();

Q_SIGNALS:
    // One of the signals arrived; emitted on the event loop, once for every arrival.
    void QuitRequested(int signalNumber);

private:
    QuitSignalWatcher();
    void ReadPipe();

    QSocketNotifier* m_notifier = nullptr;
};
