#pragma once

#include <QApplication>
#include <QString>

// The helper's application object. The helper has no window and no settings and touches no file: it only looks at
// its own command line, ends at once when that holds one of its two switches, and otherwise tells the user that only
// its parent application may start it.
class App : public QApplication
{
    Q_OBJECT

public:
    App(int& argc, char** argv);

    // "I'm sorry, but only my parent application can execute me. …" in the user's language (empty) or the given one.
    static QString SayCommonError(const QString& language = QString());

    // True when the command line, taken as one text, holds "-SetAssociations" or "-DeleteAssociations" anywhere,
    // also inside a longer argument or the program's own path.
    static bool HoldsAssociationSwitch(const QString& commandLine);

    // The whole command line as one text from the arguments that main receives, before any application object.
    static QString CommandLineOf(int argc, const char* const* argv);

    // The start: quits at once on a switch; otherwise shows the message and quits once it is dismissed.
    void Event_Open();
    // An exception that nothing handled ends the helper without a word; always handled.
    bool Event_UnhandledException();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    // The whole command line as one text, the program's own path included.
    static QString CommandLine();
};
