#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the preferences window shows for a stored value, decided without a window. A value that only an imported
// settings database can bring (a size or separator number out of range, a malformed colour text) falls back to the
// factory value, so that the window never shows a blank choice and never writes an empty value back.
namespace PreferencesValues {

// The rows of a font popup: the top block, a separator row, then every installed font. The top block holds the
// installed preferred fonts, headed by the stored name when that font is not installed: a setting stays as it is
// until the user chooses another font, and the popup shows what is set.
struct FontRows
{
    QStringList preferred;
    QStringList all;
    // Index into the popup's rows (preferred, separator, all); -1 only when no font is installed at all.
    int selected = -1;

    int SeparatorRow() const { return static_cast<int>(preferred.size()); }
    int RowCount() const { return static_cast<int>(preferred.size() + 1 + all.size()); }
    QString RowText(int row) const;
};

// The eleven font names that head a font popup when they are installed.
const QStringList& PreferredFontNames();

// families: the installed fonts in the system's order. The stored name selects its first row (the top block wins);
// a stored name that is not installed gets a row of its own at the top and is selected. Only an empty name selects
// the first "Arial" or "Helvetica", else the first real font. Names compare without regard to case and to a foundry
// tag. The separator row is never selected.
FontRows FillFontRows(const QStringList& families, const QString& storedName);

inline constexpr int SmallestFontSize = 8;
inline constexpr int LargestFontSize = 100;
// "8" to "100".
QStringList FontSizeRows();
// The row of the stored size; a value that is no whole number from 8 to 100 gives the row of factorySize.
int FontSizeRow(const QVariant& stored, int factorySize);

inline constexpr int SeparatorRowCount = 7;
inline constexpr int CustomSeparatorRow = 6;
// The stored separator number when it is a whole number from 0 to 6, else 0.
int SeparatorRow(const QVariant& stored);
// The fixed line of rows 0 to 5; the custom row has none (empty).
QString SeparatorLine(int row);
// The row the separator popup shows for the stored number and line: SeparatorRow, unless that row's fixed line is not
// the stored one (the factory line of 70 dashes is no row's), which shows as the custom row, so that the popup never
// names a line that the output does not write.
int ShownSeparatorRow(const QVariant& storedNumber, const QString& storedLine);

// True for a colour text of three whole numbers from 0 to 255 joined by "|".
bool IsColourText(const QString& text);
// The colour text "red|green|blue" of a colour, in decimal without leading zeros.
QString ColourText(const QColor& colour);
// The stored colour text when it is well formed, else the factory "0|0|0".
QString ColourTextOrFactory(const QVariant& stored);

} // namespace PreferencesValues
