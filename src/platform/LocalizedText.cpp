/*
 * Finds a text by key in per-language tables that are read from disk on first use and then kept in
 * one static store. Lookup settles the language (argument, then override, then system locale), has
 * LoadTable fill that language's table if it is not there yet, and falls back to the English
 * default when the key is missing. The public functions hold the store's mutex for their whole
 * run, file reading included. The translation folder has to be set before a lookup can give
 * anything but the default.
 */
#include "LocalizedText.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

namespace {

// The mutex covers the other members; the helpers below do not lock it themselves, and it is not
// recursive, so they must not call back into the public functions.
struct TranslationStore
{
    QMutex mutex;
    QString folder;
    QString languageOverride;
    // Tables loaded so far, by language code; a language without a file maps to an empty table.
    QHash<QString, QHash<QString, QString>> tables;
};

TranslationStore& Store()
{
    static TranslationStore store;
    return store;
}

QString Unescape(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has nothing to escape and is kept as it stands.
        if (c != u'\\' || i + 1 == text.size()) {
            result.append(c);
            continue;
        }
        const QChar next = text.at(++i);
        switch (next.unicode()) {
        case 'n':
            result.append(u'\n');
            break;
        case 'r':
            result.append(u'\r');
            break;
        case 't':
            result.append(u'\t');
            break;
        default:
            // Any other escaped character stands for itself, which turns a doubled backslash into
            // one and drops the backslash of an unknown escape.
            result.append(next);
            break;
        }
    }
    return result;
}

void LoadFile(const QString& path, QHash<QString, QString>& table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QString content = QString::fromUtf8(file.readAll());
    for (QStringView line : QStringView(content).split(u'\n')) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const qsizetype tab = line.indexOf(u'\t');
        // Skips a line without a tab (-1) and one with an empty key (0).
        if (tab <= 0) {
            continue;
        }
        // Only the first tab separates, so later ones belong to the text. A key met again replaces
        // the earlier text.
        table.insert(line.left(tab).toString(), Unescape(line.mid(tab + 1)));
    }
}

// A language's translations are every "*.tsv" file in its folder, one file per owner of texts.
QHash<QString, QString> LoadTable(const QString& folder, const QString& language)
{
    QHash<QString, QString> table;
    if (folder.isEmpty() || language.isEmpty()) {
        return table;
    }
    const QDir languageFolder(QDir(folder).filePath(language));
    // Sorted by name, so that when two files hold the same key, the later name wins on every
    // system.
    const QStringList files = languageFolder.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        LoadFile(languageFolder.filePath(name), table);
    }
    return table;
}

QString SystemLanguage()
{
    // Keeps the part before the underscore: "de_DE" gives "de".
    return QLocale::system().name().section(u'_', 0, 0);
}

} // namespace

QString LocalizedText::Lookup(const QString& key, const QString& englishDefault, const QString& language)
{
    TranslationStore& store = Store();
    QMutexLocker lock(&store.mutex);
    QString wanted = language;
    if (wanted.isEmpty()) {
        wanted = store.languageOverride.isEmpty() ? SystemLanguage() : store.languageOverride;
    }
    if (wanted.isEmpty() || wanted == QStringLiteral("en") || store.folder.isEmpty()) {
        return englishDefault;
    }
    auto table = store.tables.find(wanted);
    if (table == store.tables.end()) {
        // An empty table is stored too, so a language without files is not searched for on disk at
        // every lookup.
        table = store.tables.insert(wanted, LoadTable(store.folder, wanted));
    }
    const auto text = table->constFind(key);
    return text != table->constEnd() ? *text : englishDefault;
}

void LocalizedText::SetTranslationFolder(const QString& folder)
{
    TranslationStore& store = Store();
    QMutexLocker lock(&store.mutex);
    store.folder = folder;
    // The tables came from the previous folder; kept, they would go on answering for the new one.
    store.tables.clear();
}

void LocalizedText::SetUserLanguage(const QString& language)
{
    TranslationStore& store = Store();
    QMutexLocker lock(&store.mutex);
    // The tables can stay, as they are filed by language code.
    store.languageOverride = language;
}

QString LocalizedText::UserLanguage()
{
    TranslationStore& store = Store();
    QMutexLocker lock(&store.mutex);
    return store.languageOverride.isEmpty() ? SystemLanguage() : store.languageOverride;
}
