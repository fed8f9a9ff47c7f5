/*
 * Builds a password in three steps: it gathers character pools from the options, draws one
 * character for each position, then replaces an end character if a ticked digit or special class
 * is missing. Every draw passes through Drawn, which turns a number from the caller's DrawIndex
 * into a pool entry. The same options and numbers therefore give the same password, and reordering
 * a table or the pool assembly changes it.
 */
#include "PasswordDraw.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

namespace PasswordDraw {

namespace {

// Splits by UTF-16 unit, so a table may hold only characters that fit in one QChar.
QStringList Characters(const QString& text)
{
    QStringList characters;
    for (const QChar character : text) {
        characters.append(QString(character));
    }
    return characters;
}

QString Drawn(const QStringList& pool, const DrawIndex& draw)
{
    // The pool must not be empty, as std::clamp needs a lower bound no higher than the upper.
    // OptionsValidation ensures this for CreatePassword.
    const int index = draw(static_cast<int>(pool.size()) - 1);
    // A source that strays outside the pool must not read past it.
    return pool.value(std::clamp(index, 0, static_cast<int>(pool.size()) - 1));
}

} // namespace

DrawIndex SystemDraw()
{
    return [](int highest) {
        // bounded excludes its limit, hence the + 1: highest 4 gives 0 to 4.
        return highest <= 0 ? 0 : static_cast<int>(QRandomGenerator::system()->bounded(highest + 1));
    };
}

QStringList UpperCaseVowels()
{
    return Characters(QStringLiteral("AEIOU"));
}

QStringList UpperCaseConsonants()
{
    return Characters(QStringLiteral("BCDFGHJKLMNPQRSTVWXYZ"));
}

QStringList LowerCaseVowels()
{
    return Characters(QStringLiteral("aeiou"));
}

QStringList LowerCaseConsonants()
{
    return Characters(QStringLiteral("bcdfghjklmnpqrstvwxyz"));
}

QStringList Digits()
{
    return Characters(QStringLiteral("0123456789"));
}

QStringList SpecialCharacters()
{
    return Characters(QStringLiteral("!\"\u00A7$%&/()=?+*@#<>,;.:-_"));
}

bool OptionsValidation(const Options& options)
{
    if (!options.CapitalChars && !options.LowerCaseChars && !options.Numbers && !options.SpecialChars) {
        return false;
    }
    // Without a letter case the vowel pool would be empty.
    return !(options.EasyToRemember && !options.CapitalChars && !options.LowerCaseChars);
}

QString CreatePassword(const Options& options, const DrawIndex& draw)
{
    if (!OptionsValidation(options)) {
        return QString();
    }
    QStringList mainPool;
    if (options.CapitalChars) {
        if (!options.EasyToRemember) {
            mainPool += UpperCaseVowels();
        }
        mainPool += UpperCaseConsonants();
    }
    if (options.LowerCaseChars) {
        if (!options.EasyToRemember) {
            mainPool += LowerCaseVowels();
        }
        mainPool += LowerCaseConsonants();
    }
    if (options.Numbers) {
        mainPool += Digits();
    }
    if (options.SpecialChars) {
        mainPool += SpecialCharacters();
    }
    QStringList vowelPool;
    if (options.EasyToRemember) {
        if (options.CapitalChars) {
            vowelPool += UpperCaseVowels();
        }
        if (options.LowerCaseChars) {
            vowelPool += LowerCaseVowels();
        }
    }

    const int length = options.Length;
    QString password;
    for (int position = 1; position <= length; ++position) {
        // An even size so far means a vowel: with Length 6, places 1, 3 and 5 take vowels and 2, 4
        // and 6 the main pool. A single character comes from the main pool.
        const bool vowelPlace = length > 1 && options.EasyToRemember && password.size() % 2 == 0;
        password += Drawn(vowelPlace ? vowelPool : mainPool, draw);
    }

    static const QRegularExpression digit(QStringLiteral("\\d"));
    // Dropping the last character keeps the length: "okabe$" with a drawn 7 becomes "7okabe".
    if (length > 1 && options.Numbers && !password.contains(digit)) {
        password.chop(1);
        password.prepend(Drawn(Digits(), draw));
    }
    static const QRegularExpression special(QStringLiteral("[^0-9A-Za-z]{1}"));
    // Runs after the digit step because that may drop the only special character, as in "7okabe",
    // which becomes "7okab#" here.
    if (length > 1 && options.SpecialChars && !password.contains(special)) {
        password.chop(1);
        password.append(Drawn(SpecialCharacters(), draw));
    }
    return password;
}

} // namespace PasswordDraw
