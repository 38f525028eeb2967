/*
 * Prepares folded text for a list of movies and matches search strings against it. The constructor
 * asks the movies and the current hooks for their values once and stores one entry per movie;
 * entryFor finds an entry again by identity, and isMatchForSearchString tests it. The stored text
 * and the search string must both have gone through folded, since the comparison itself is
 * case-sensitive. Entries are not updated later, so a change to a movie or to the hooks needs a
 * new index.
 */
#include "library/search/ZRSearchIndex.h"

#include "foundation/ZRPathExtensions.h"
#include "library/search/ZRParsedQuery.h"
#include "library/search/ZRSearchHooks.h"

namespace {
const QChar kSeparator = QLatin1Char('\n');

void appendFolded(QString& joined, const QString& text)
{
    // Skipping empty parts keeps stray separators out: "" and then "b" gives "b", without a
    // leading newline.
    if (text.isEmpty())
        return;
    if (!joined.isEmpty())
        joined += kSeparator;
    joined += ZRSearchIndex::folded(text);
}

// The case-sensitive form of containsIgnoringCase on folded text; every part of
// a joined text is non-empty, as containsIgnoringCase wants its text.
bool containsFolded(const QString& foldedText, const QString& foldedString)
{
    // QString::contains finds an empty string in any text, so without the first test an empty text
    // would match one.
    return !foldedText.isEmpty() && foldedText.contains(foldedString, Qt::CaseSensitive);
}
} // namespace

ZRSearchIndex::ZRSearchIndex(const ZRArray& movies)
{
    const ZRSearchHooks& hooks = ZRCurrentSearchHooks();
    m_entries.reserve(size_t(movies.count()));
    for (const ZRValue& value : movies) {
        const std::shared_ptr<ZRLibraryItem> movie = ZRLibraryItemFromValue(value);
        // Values that are no items get no entry, so later entries sit at lower indexes than in the
        // list; the identity check in entryFor catches that.
        if (!movie)
            continue;
        Entry entry;
        entry.identity = ZRLibraryItemIdentity(value);
        entry.name = folded(movie->displayName());
        appendFolded(entry.location, hooks.readableLocation(*movie));
        appendFolded(entry.location, hooks.originalURLString(*movie));
        const QString application = hooks.applicationPath(*movie);
        if (!application.isEmpty())
            appendFolded(entry.metadata, lastPathComponent(application));
        const ZRDictionary tags = hooks.tags(*movie);
        for (const auto& [name, tag] : tags.entries())
            appendFolded(entry.metadata, searchableTagText(tag.toDictionary()));
        entry.rating = movie->rating().intValue();
        entry.uniqueID = movie->uniqueLibraryID();
        m_entries.push_back(std::move(entry));
    }
}

const ZRSearchIndex::Entry* ZRSearchIndex::entryFor(const ZRValue& movie) const
{
    // Entries are fixed after construction, so the map is filled once. If a movie is listed twice,
    // its last entry wins.
    if (m_indexOfIdentity.isEmpty() && !m_entries.empty()) {
        m_indexOfIdentity.reserve(qsizetype(m_entries.size()));
        for (size_t index = 0; index < m_entries.size(); ++index)
            m_indexOfIdentity.insert(m_entries[index].identity, qsizetype(index));
    }
    const auto found = m_indexOfIdentity.constFind(ZRLibraryItemIdentity(movie));
    return found == m_indexOfIdentity.constEnd() ? nullptr : &m_entries[size_t(*found)];
}

const ZRSearchIndex::Entry* ZRSearchIndex::entryFor(const ZRValue& movie, qsizetype likelyIndex) const
{
    if (likelyIndex >= 0 && size_t(likelyIndex) < m_entries.size()
        && m_entries[size_t(likelyIndex)].identity == ZRLibraryItemIdentity(movie))
        return &m_entries[size_t(likelyIndex)];
    return entryFor(movie);
}

QString ZRSearchIndex::folded(const QString& text)
{
    QString result(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = in[i];
        if (unit < 0x80) {
            out[i] = unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(in[i + 1])) {
            // Qt compares a high surrogate as it is and folds the whole character at
            // its low surrogate; folding keeps a character within its block of 1,024,
            // so the pair's folded low half is what decides.
            const char32_t foldedCodePoint = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, in[i + 1]));
            out[i] = unit;
            // U+10400 (D801 DC00) folds to U+10428 (D801 DC28): only the low half changes.
            out[i + 1] = QChar::lowSurrogate(foldedCodePoint);
            ++i;
        } else {
            // Lone surrogates also end up here, one unit in and one out, so the result keeps the
            // length allocated above.
            out[i] = char16_t(QChar::toCaseFolded(char32_t(unit)));
        }
    }
    return result;
}

bool isMatchForSearchString(const ZRSearchIndex::Entry& movie, const QString& string, const QString& foldedString,
    bool searchName, bool searchMetadata, bool searchLocation)
{
    if (searchName && containsFolded(movie.name, foldedString))
        return true;
    if (searchLocation && containsFolded(movie.location, foldedString))
        return true;
    // The star test takes the string as typed; the text tests need the folded form.
    if (searchMetadata && (isStarsOfRating(movie.rating, string) || containsFolded(movie.metadata, foldedString)))
        return true;
    // The ID test runs whatever the three flags say, so a movie can match with all of them off.
    return isUniqueIDListMatch(movie.uniqueID, string);
}
