/*
 * Gives each shared text its own function, so a caller picks a text by function name and receives
 * it as a QString by value. Leaving the argument out passes a null QString, which counts as empty
 * and so selects the user's language. A text already put on a button or menu does not follow a
 * later change of language; the function has to be called again for that.
 */
#pragma once

#include <QString>

// Words and menu texts that many windows share. Each returns the text in the user's language (language empty)
// or in the given one, falling back to its English wording.
namespace Say1 {

QString Okay(const QString& language = {});
QString Cancel(const QString& language = {});
QString MenuAssistance(const QString& language = {});
QString MenuAssistanceChkUpdates(const QString& language = {});
QString MenuAssistanceAbout(const QString& language = {});
QString MenuAssistanceCustServ(const QString& language = {});
QString OpenFile(const QString& language = {});
QString Save(const QString& language = {});
QString Print(const QString& language = {});
QString Import(const QString& language = {});
QString Cut(const QString& language = {});
QString Edit(const QString& language = {});
QString Copy(const QString& language = {});
QString Insert(const QString& language = {});
QString Search(const QString& language = {});
QString Replace(const QString& language = {});
QString Close(const QString& language = {});
QString MenuAdmin(const QString& language = {});
QString MenuAdminMyPreferences(const QString& language = {});
QString MenuAdminLogs(const QString& language = {});
QString QuitAppNow(const QString& language = {});
QString MenuFileQuit(const QString& language = {});
QString MenuFile(const QString& language = {});
QString SelectAll(const QString& language = {});
QString Undo(const QString& language = {});
QString Reload(const QString& language = {});
QString Proceed(const QString& language = {});
// Names as short as this one rely on the namespace: in a class with a member of the same name, an
// unqualified call finds the member, even after a using-directive.
QString No(const QString& language = {});
QString Ignore(const QString& language = {});
QString SaveSettings(const QString& language = {});
QString Notification(const QString& language = {});
QString Timeout(const QString& language = {});
QString PleaseWait(const QString& language = {});
QString MoreTasks(const QString& language = {});
QString MenuAssistanceDocumentation(const QString& language = {});
QString QuitAppShort(const QString& language = {});

} // namespace Say1
