/*
 * Gives every display text a function of its own, so that a misspelt text name fails at compile
 * time instead of showing up as a blank label. Each function returns its text by value and takes a
 * language that may be left out, in which case it receives an empty string.
 */
#pragma once

#include <QString>

// The texts of the preferences window's design and of its tasks menu, its questions, notes and sheet.
namespace SayConfiguration {

QString GeneralSoftwareConfiguration(const QString& language = {});
QString Tab0(const QString& language = {});
QString LTab0Section1(const QString& language = {});
QString CBUpdateAutoSearch(const QString& language = {});
QString BBNewsletter(const QString& language = {});
// Two lines, parted by a carriage return.
QString LNewsletterMessage(const QString& language = {});
QString LTab0Section2(const QString& language = {});
QString CBReliableWANCheck(const QString& language = {});
QString SaveSettings(const QString& language = {});
QString Tasks(const QString& language = {});

QString SaveChangesHeadline(const QString& language = {});
QString SaveChangesMessage(const QString& language = {});

// The number ties a text to its task: 1 restores, 2 resets, 3 prints, 4 saves the sheet, 5
// exports, 6 imports. Renumbering here without the definitions would label a task with another
// one's text.
QString BBTasksMenu1(const QString& language = {});
QString BBTasksMenu2(const QString& language = {});
QString BBTasksMenu3(const QString& language = {});
QString BBTasksMenu4(const QString& language = {});
QString BBTasksMenu5(const QString& language = {});
QString BBTasksMenu6(const QString& language = {});
QString ConfirmationQuestion(const QString& language = {});
QString ResetWarningMessage(const QString& language = {});
QString ConfigurationLoadedHeadline(const QString& language = {});
QString ConfigurationLoadedMessage(const QString& language = {});
QString ImportConfigErrorHeadline(const QString& language = {});
QString ImportConfigErrorMessage(const QString& language = {});
QString HeadlineConfigurationOverview(const QString& language = {});

} // namespace SayConfiguration
