/*
 * Decides from the command line alone whether to end silently or to show one message box first.
 * Event_Open joins the arguments into one text, searches it for either switch and quits in both
 * cases. CommandLineOf does the same joining from the raw arguments, so that the search also works
 * without an application object. The message is German or English, after the user's first
 * interface language, and notify turns an exception that escapes an event handler into a quit.
 */
#include "App.h"

#include <QLocale>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QString SetAssociationsSwitch = QStringLiteral("-SetAssociations");
const QString DeleteAssociationsSwitch = QStringLiteral("-DeleteAssociations");

// The helper reads no file, so its one text carries its translations inside the program.
QString CommonErrorIn(const QString& language)
{
    if (language == QLatin1String("de")) {
        return QStringLiteral("Es tut mir leid, aber nur meine übergeordnete Anwendung kann mich ausführen. An Ihrem "
                              "Computer wurden keine Änderungen vorgenommen.");
    }
    return QStringLiteral("I'm sorry, but only my parent application can execute me. No changes have been made to "
                          "your computer.");
}

QString UserLanguage()
{
    const QStringList languages = QLocale::system().uiLanguages();
    // Keeps what stands before the first hyphen: "de-AT" gives "de". An empty list gives the empty
    // text, for which CommonErrorIn answers in English.
    return languages.isEmpty() ? QString() : languages.first().section(QLatin1Char('-'), 0, 0).toLower();
}

bool CommandLineHolds(const QString& commandLine, const QString& commandSwitch)
{
    // Greediness off and every other option at the engine's default: case counts, and the switch matches anywhere.
    const QRegularExpression pattern(QRegularExpression::escape(commandSwitch),
                                     QRegularExpression::InvertedGreedinessOption);
    return pattern.match(commandLine).hasMatch();
}

} // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("bwkhelper1"));
}

QString App::SayCommonError(const QString& language)
{
    return CommonErrorIn(language.isEmpty() ? UserLanguage() : language);
}

bool App::HoldsAssociationSwitch(const QString& commandLine)
{
    return CommandLineHolds(commandLine, SetAssociationsSwitch) ||
           CommandLineHolds(commandLine, DeleteAssociationsSwitch);
}

QString App::CommandLineOf(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments.join(QLatin1Char(' '));
}

QString App::CommandLine()
{
    return QCoreApplication::arguments().join(QLatin1Char(' '));
}

void App::Event_Open()
{
    if (HoldsAssociationSwitch(CommandLine())) {
        quit();
        return;
    }
    QMessageBox message(QMessageBox::NoIcon, QString(), SayCommonError(), QMessageBox::Ok);
    // Blocks until the user dismisses the box, so the quit below cannot take the message away
    // early.
    message.exec();
    quit();
}

bool App::Event_UnhandledException()
{
    quit();
    return true;
}

bool App::notify(QObject* receiver, QEvent* event)
{
    // An exception must not travel on through Qt's event loop, so it stops here; the event then
    // counts as not handled.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Event_UnhandledException();
    }
    return false;
}
