#pragma once

#include <QObject>

class App;
class QSessionManager;

// Carries out the quit that the system asks for, by a signal (log-out, a closed terminal, Control-C) or by the end of
// the desktop session. Nobody is there to answer: every window keeps its unsaved record as Save would, questions and
// menus that wait are closed unanswered, and the run ends with "Goodbye." in the log. A further request while the
// quit is under way changes nothing; it never cancels or forgets the quit.
class SystemQuitRequest : public QObject
{
    Q_OBJECT

public:
    // Listens for the signals and the session's end from now on; once per application object.
    static void Install(App& app);

private:
    explicit SystemQuitRequest(App& app);
    void Received(int signalNumber);
    void SessionEnds(QSessionManager& manager);

    App& m_app;
};
