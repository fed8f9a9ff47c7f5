/*
 * Turns an RTF control word into the Id that says how to treat it, or Unknown. The words are
 * listed once in Entries, from which the compiler builds a hash table, so nothing is set up at run
 * time and threads can search it without a lock. Building and searching must agree on three
 * things: how letters are packed (LastLetters), where a word starts (SlotOf) and the step to the
 * next slot. A change to one of these on one side only would make words impossible to find.
 */
#include "RtfKeyword.h"

#include <array>

namespace {

struct Entry
{
    std::string_view word;
    RtfKeyword::Id id;
};

using K = RtfKeyword;

// Words stand here without backslash or number. Several may share an Id: page, par and sect all
// end a paragraph, and the many underline styles become plain Underline. The search does not
// depend on the order of the rows. A word listed twice would answer with its first row, as that
// one is placed earlier on the same path of slots.
constexpr std::array Entries = {
    Entry{"aftncn", K::SkipDestination},
    Entry{"aftnsep", K::SkipDestination},
    Entry{"aftnsepc", K::SkipDestination},
    Entry{"annotation", K::SkipDestination},
    Entry{"ansi", K::Ansi},
    Entry{"ansicpg", K::AnsiCodePage},
    Entry{"atnauthor", K::SkipDestination},
    Entry{"atndate", K::SkipDestination},
    Entry{"atnid", K::SkipDestination},
    Entry{"atnparent", K::SkipDestination},
    Entry{"atnref", K::SkipDestination},
    Entry{"atrfend", K::SkipDestination},
    Entry{"atrfstart", K::SkipDestination},
    Entry{"author", K::SkipDestination},
    Entry{"b", K::Bold},
    Entry{"bin", K::Binary},
    Entry{"bkmkend", K::SkipDestination},
    Entry{"bkmkstart", K::SkipDestination},
    Entry{"blue", K::Blue},
    Entry{"bullet", K::Bullet},
    Entry{"buptim", K::SkipDestination},
    Entry{"cell", K::Cell},
    Entry{"cf", K::ColourForeground},
    Entry{"colorschememapping", K::SkipDestination},
    Entry{"colortbl", K::ColourTable},
    Entry{"comment", K::SkipDestination},
    Entry{"company", K::SkipDestination},
    Entry{"cpg", K::FontCodePage},
    Entry{"creatim", K::SkipDestination},
    Entry{"datastore", K::SkipDestination},
    Entry{"deff", K::DefaultFont},
    Entry{"doccomm", K::SkipDestination},
    Entry{"docvar", K::SkipDestination},
    Entry{"emdash", K::EmDash},
    Entry{"emspace", K::EmSpace},
    Entry{"endash", K::EnDash},
    Entry{"enspace", K::EnSpace},
    Entry{"f", K::Font},
    Entry{"fcharset", K::FontCharset},
    Entry{"filetbl", K::SkipDestination},
    Entry{"fldinst", K::SkipDestination},
    Entry{"fldrslt", K::FieldResult},
    Entry{"fonttbl", K::FontTable},
    Entry{"footer", K::SkipDestination},
    Entry{"footerf", K::SkipDestination},
    Entry{"footerl", K::SkipDestination},
    Entry{"footerr", K::SkipDestination},
    Entry{"footnote", K::SkipDestination},
    Entry{"fs", K::FontSize},
    Entry{"ftncn", K::SkipDestination},
    Entry{"ftnsep", K::SkipDestination},
    Entry{"ftnsepc", K::SkipDestination},
    Entry{"generator", K::SkipDestination},
    Entry{"green", K::Green},
    Entry{"header", K::SkipDestination},
    Entry{"headerf", K::SkipDestination},
    Entry{"headerl", K::SkipDestination},
    Entry{"headerr", K::SkipDestination},
    Entry{"i", K::Italic},
    Entry{"info", K::SkipDestination},
    Entry{"keywords", K::SkipDestination},
    Entry{"latentstyles", K::SkipDestination},
    Entry{"ldblquote", K::LeftDoubleQuote},
    Entry{"line", K::Line},
    Entry{"listoverridetable", K::SkipDestination},
    Entry{"listpicture", K::SkipDestination},
    Entry{"listtable", K::SkipDestination},
    Entry{"lquote", K::LeftQuote},
    Entry{"mac", K::Mac},
    Entry{"nestcell", K::Cell},
    Entry{"nestrow", K::Row},
    Entry{"nonesttables", K::SkipDestination},
    Entry{"nonshppict", K::SkipDestination},
    Entry{"object", K::SkipDestination},
    Entry{"operator", K::SkipDestination},
    Entry{"page", K::Paragraph},
    Entry{"par", K::Paragraph},
    Entry{"pc", K::Pc},
    Entry{"pca", K::Pca},
    Entry{"pgdsctbl", K::SkipDestination},
    Entry{"pict", K::SkipDestination},
    Entry{"plain", K::Plain},
    Entry{"pntxta", K::SkipDestination},
    Entry{"pntxtb", K::SkipDestination},
    Entry{"printim", K::SkipDestination},
    Entry{"private", K::SkipDestination},
    Entry{"qmspace", K::QuarterEmSpace},
    Entry{"rdblquote", K::RightDoubleQuote},
    Entry{"red", K::Red},
    Entry{"revtbl", K::SkipDestination},
    Entry{"revtim", K::SkipDestination},
    Entry{"row", K::Row},
    Entry{"rquote", K::RightQuote},
    Entry{"rsidtbl", K::SkipDestination},
    Entry{"rtf", K::Rtf},
    Entry{"rxe", K::SkipDestination},
    Entry{"sect", K::Paragraph},
    Entry{"shp", K::SkipDestination},
    Entry{"shpinst", K::SkipDestination},
    Entry{"shppict", K::SkipDestination},
    Entry{"shprslt", K::SkipDestination},
    Entry{"sn", K::SkipDestination},
    Entry{"sp", K::SkipDestination},
    Entry{"stylesheet", K::SkipDestination},
    Entry{"subject", K::SkipDestination},
    Entry{"sv", K::SkipDestination},
    Entry{"tab", K::Tab},
    Entry{"tc", K::SkipDestination},
    Entry{"tcn", K::SkipDestination},
    Entry{"template", K::SkipDestination},
    Entry{"themedata", K::SkipDestination},
    Entry{"title", K::SkipDestination},
    Entry{"txe", K::SkipDestination},
    Entry{"u", K::Unicode},
    Entry{"uc", K::UnicodeSkip},
    Entry{"ul", K::Underline},
    Entry{"uld", K::Underline},
    Entry{"uldash", K::Underline},
    Entry{"uldashd", K::Underline},
    Entry{"uldashdd", K::Underline},
    Entry{"uldb", K::Underline},
    Entry{"ulhwave", K::Underline},
    Entry{"ulldash", K::Underline},
    Entry{"ulnone", K::UnderlineNone},
    Entry{"ulth", K::Underline},
    Entry{"ulthd", K::Underline},
    Entry{"ulthdash", K::Underline},
    Entry{"ulthdashd", K::Underline},
    Entry{"ulthdashdd", K::Underline},
    Entry{"ulthldash", K::Underline},
    Entry{"ululdbwave", K::Underline},
    Entry{"ulw", K::Underline},
    Entry{"ulwave", K::Underline},
    Entry{"upr", K::SkipDestination},
    Entry{"v", K::Hidden},
    Entry{"wgrffmtfilter", K::SkipDestination},
    Entry{"xe", K::SkipDestination},
    Entry{"xmlnstbl", K::SkipDestination},
    Entry{"zwj", K::ZeroWidthJoiner},
    Entry{"zwnj", K::ZeroWidthNonJoiner},
};

// The words sit in an open-addressing table built at compile time, each slot with the word's last eight letters packed
// into one number and its length, so that most words, known or not, cost one probe and one comparison of numbers.
constexpr std::uint64_t LastLetters(std::string_view word)
{
    // A plain char may be signed; the cast below keeps a byte above 0x7F from being passed on as a
    // negative number.
    std::uint64_t letters = 0;
    for (const char c : word) {
        letters = RtfKeyword::AddLetter(letters, static_cast<unsigned char>(c));
    }
    return letters;
}

constexpr size_t SlotCount = 1024; // a power of two, well above the number of words
constexpr int SlotBits = 10;
static_assert(size_t{1} << SlotBits == SlotCount);
// Keeps the table less than a quarter full, so at most 255 words. Probe runs stay short, and there
// is always an empty slot, without which the search for an unknown word would never end.
static_assert(Entries.size() * 4 < SlotCount);

// Mixes the length into the top byte, so that words with the same last eight letters but different
// lengths start at different slots. The multiplication carries the lower bits upwards, and the
// shift by 64 - 10 = 54 keeps the top ten bits, a number from 0 to 1023 that needs no further
// range check.
constexpr size_t SlotOf(std::uint64_t lastLetters, size_t length)
{
    return static_cast<size_t>(((lastLetters ^ (std::uint64_t{length} << 56)) * 0xC4CEB9FE1A85EC53u) >>
                               (64 - SlotBits));
}

struct Slot
{
    std::uint64_t lastLetters = 0;
    // Index into Entries, needed only to compare words of more than eight letters; -1 in an empty
    // slot, which the length test keeps from being used.
    std::int16_t entry = -1;
    std::uint8_t length = 0; // 0: empty
    // Unknown in an empty slot also gives the right answer for an empty word, whose zero letters
    // and zero length match such a slot.
    RtfKeyword::Id id = RtfKeyword::Unknown;
};

constexpr std::array<Slot, SlotCount> BuildSlots()
{
    std::array<Slot, SlotCount> slots{};
    // Shorter words first: the ones that every document uses over and over are short, and a word placed early is
    // found at its first probe.
    for (size_t length = 1; length <= 32; ++length) {
        for (size_t i = 0; i < Entries.size(); ++i) {
            const std::string_view word = Entries[i].word;
            if (word.size() != length) {
                continue;
            }
            size_t slot = SlotOf(LastLetters(word), length);
            while (slots[slot].length != 0) {
                // The mask wraps the step round the end: after slot 1023 comes (1023 + 1) & 1023 =
                // 0.
                slot = (slot + 1) & (SlotCount - 1);
            }
            slots[slot] =
                Slot{LastLetters(word), static_cast<std::int16_t>(i), static_cast<std::uint8_t>(length), Entries[i].id};
        }
    }
    return slots;
}

// Being constexpr, the table is complete before any code runs, so even a static initialiser
// elsewhere can call Find.
constexpr std::array<Slot, SlotCount> Table = BuildSlots();

// Control words are a few letters long: a loop compares them in less than a call to memcmp would take.
inline bool SameWord(std::string_view a, std::string_view b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

RtfKeyword::Id RtfKeyword::Find(std::string_view word)
{
    return Find(word, LastLetters(word));
}

// lastLetters must be what LastLetters gives for the same word; a caller can build it with
// AddLetter while it reads the letters. For a word of up to eight letters the text itself is not
// looked at again, so a wrong number would give a wrong answer.
RtfKeyword::Id RtfKeyword::Find(std::string_view word, std::uint64_t lastLetters)
{
    for (size_t slot = SlotOf(lastLetters, word.size());; slot = (slot + 1) & (SlotCount - 1)) {
        // Equal numbers do not settle a longer word: xenerator has the length and the last eight
        // letters of generator, and only the full comparison tells them apart. The length in turn
        // separates footnote from a longer word that ends in it.
        const Slot& candidate = Table[slot];
        // Eight letters or fewer are all in lastLetters; a longer word is compared whole.
        if (candidate.lastLetters == lastLetters && candidate.length == word.size() &&
            (word.size() <= 8 || SameWord(Entries[static_cast<size_t>(candidate.entry)].word, word))) {
            return candidate.id;
        }
        // An empty slot ends the search, because BuildSlots would have put the word here at the
        // latest. This holds as long as no word is ever taken out of the table.
        if (candidate.length == 0) {
            return Unknown;
        }
    }
}
