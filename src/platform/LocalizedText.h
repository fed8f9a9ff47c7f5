#pragma once

#include <QString>

// The lookup behind every user-visible text: a key "Owner.Name", an English default built into the program, and
// translations kept as data files outside it: every "*.tsv" file in "<translations folder>/<language>/", one line per
// text (key, TAB, text; "\n", "\r", "\t" and "\\" escaped; lines starting with "#" are comments). Callable from any
// thread.
class LocalizedText
{
public:
    // language: empty for the user's language; otherwise a language code such as "de".
    static QString Lookup(const QString& key, const QString& englishDefault, const QString& language = QString());

    static void SetTranslationFolder(const QString& folder);
    // Overrides the user's language (as found from the system locale); empty goes back to the system's.
    static void SetUserLanguage(const QString& language);
    static QString UserLanguage();
};

// Defines one text constant of an owner (a text module namespace or a window class) as its owner's operation,
// e.g. BWK_LOCALIZED_TEXT(Say1, Okay, "Okay") gives Say1::Okay() with the key "Say1.Okay".
#define BWK_LOCALIZED_TEXT(Owner, Name, English)                                                                       \
    QString Owner::Name(const QString& language)                                                                       \
    {                                                                                                                  \
        return LocalizedText::Lookup(QStringLiteral(#Owner "." #Name), QStringLiteral(English), language);             \
    }
