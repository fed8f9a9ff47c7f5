#pragma once

#include <QObject>

class App;
class QTimer;

// Carries out the quit that the system asks for by a signal (log-out, a closed terminal, Control-C) as the program's
// normal quit: every window with unsaved work asks Save, Discard or Cancel, and the run ends with "Goodbye." in the
// log. While a question, a menu or a drag waits in a nested event loop the quit waits too, and runs once it has
// ended (the windows of that wait must not be closed under it). A signal during a quit under way adds nothing.
class SystemQuitRequest : public QObject
{
    Q_OBJECT

public:
    // Listens for the signals from now on; once per application object.
    static void Install(App& app);

private:
    explicit SystemQuitRequest(App& app);
    void Received(int signalNumber);
    void TryQuit();

    App& m_app;
    QTimer* m_retry = nullptr;
    bool m_pending = false;
    bool m_quitting = false;
};
