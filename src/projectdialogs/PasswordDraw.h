#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The password suggestion: characters drawn from the ticked classes, optionally in an easy-to-remember form in which
// vowels alternate with the other characters, then mended so that a ticked digit or special class shows at least
// once. Plain values in, a text out; the draws come through a seam so that a fixed sequence can stand in for chance.
namespace PasswordDraw {

struct Options
{
    bool CapitalChars = true;
    bool LowerCaseChars = true;
    bool Numbers = true;
    bool SpecialChars = false;
    bool EasyToRemember = true;
    int Length = 6;
};

// Returns a whole number from 0 to highest, both included, each equally likely.
using DrawIndex = std::function<int(int highest)>;

// Draws from the operating system's random source: uniform, and never a generator seeded from the clock, whose
// suggestions could be guessed.
DrawIndex SystemDraw();

// The character tables, each in its fixed order.
QStringList UpperCaseVowels();
QStringList UpperCaseConsonants();
QStringList LowerCaseVowels();
QStringList LowerCaseConsonants();
QStringList Digits();
QStringList SpecialCharacters();

// Whether the options allow a suggestion: some class is ticked, and easy-to-remember has a letter case for its
// vowels.
bool OptionsValidation(const Options& options);

// One suggestion of options.Length characters (none for a length of 0 or less). Call only with options that pass
// OptionsValidation; otherwise the result is empty.
QString CreatePassword(const Options& options, const DrawIndex& draw);

} // namespace PasswordDraw
