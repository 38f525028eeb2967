/*
 * Completes tag names and tag values from a census of the library's tags. For values, the tag's
 * dictionary is split into distinct components, which are kept per lower-case tag; these are
 * filtered by prefix, optionally given the typed letters, and finally reordered so that values of
 * the given movies come first. The kept components also remember their sorted form and the last
 * filtered answer, so a lookup changes shared state and its speed depends on the lookups before
 * it.
 */
#include "metadata/completion/ZRTagCompletion.h"

#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/tags/ZRTagTypeEntry.h"

#include <algorithm>

namespace {
// Tags kept ready at most; the value menus and editors of a session ask for few.
constexpr qsizetype kKeptTags = 16;

// The lower-case forms of the strings, index by index.
QStringList lowercaseOf(const QStringList& strings)
{
    QStringList lowercase;
    lowercase.reserve(strings.size());
    for (const QString& string : strings)
        lowercase.append(string.toLower());
    return lowercase;
}
} // namespace

// The prefix is lowered and compared with the census keys, which therefore have to be lower-case;
// the name shown comes from the entry. "Ge" finds the key "genre" and returns that entry's own
// spelling. An empty prefix returns the names of all entries.
QStringList ZRTagCompletion::tagNamesWithPrefix(const ZRDictionary& census, const QString& prefix)
{
    const QString lowercasePrefix = prefix.toLower();
    QStringList names;
    for (const auto& [key, entry] : census.entries()) {
        if (lowercasePrefix.isEmpty() || key.view().startsWith(lowercasePrefix))
            names.append(entry.toDictionary().stringForKey(ZRTagTypeEntry::NameKey));
    }
    ZRSortStringList(names);
    return names;
}

// The reference points into m_components, so it holds only until the next call, which may clear or
// replace entries.
ZRTagCompletion::Components& ZRTagCompletion::componentsOf(
    const QString& lowercaseTag, const ZRDictionary& values, int separatorIndex)
{
    const auto kept = m_components.find(lowercaseTag);
    // The count is compared besides the dictionary itself, so that values added or removed in
    // place cause a new split.
    if (kept != m_components.end() && kept->values.isIdenticalTo(values) && kept->valueCount == values.count()
        && kept->separatorIndex == separatorIndex)
        return *kept;
    // The whole store is dropped at the limit rather than its oldest entry; each tag is then split
    // again when next asked for.
    if (m_components.size() >= kKeptTags)
        m_components.clear();

    // Each lower-case component once, the spelling met last winning.
    const QString separator = seperatorStringWithIndex(separatorIndex, false);
    QHash<QString, QString> spellingByLowercase;
    if (!values.isNil()) {
        spellingByLowercase.reserve(values.count());
        for (const auto& [key, value] : values.entries()) {
            // With a comma as separator, "Drama, action" and "Action" give two components, "drama"
            // and "action", the latter spelled as in whichever value was visited last. Blank
            // parts, as between two separators in a row, are dropped.
            for (const QString& part : value.toString().split(separator)) {
                const QString component = part.trimmed();
                if (!component.isEmpty())
                    spellingByLowercase.insert(component.toLower(), component);
            }
        }
    }
    Components components;
    components.values = values;
    components.valueCount = values.isNil() ? 0 : values.count();
    components.separatorIndex = separatorIndex;
    components.all.spellings.reserve(spellingByLowercase.size());
    components.all.lowercase.reserve(spellingByLowercase.size());
    // Hash order is arbitrary, so this list counts as unsorted. Both lists grow in step because
    // matchPrefix tests the lower-case form at an index and returns the spelling at the same one.
    for (auto it = spellingByLowercase.cbegin(); it != spellingByLowercase.cend(); ++it) {
        components.all.lowercase.append(it.key());
        components.all.spellings.append(it.value());
    }
    // Inserting replaces an outdated entry of the tag together with its sorted list and last
    // answer, which would otherwise still show the old values.
    return *m_components.insert(lowercaseTag, std::move(components));
}

// Returns a list held inside the components, which the next filtering may overwrite; callers copy
// it before changing it.
const QStringList& ZRTagCompletion::matchPrefix(Components& components, const QString& lowercasePrefix)
{
    if (lowercasePrefix.isEmpty()) {
        // Sorting everything waits for the first empty prefix; from then on other prefixes profit
        // from the order too. The lower-case list is built anew because sorting moved only the
        // spellings.
        if (!components.sorted) {
            QStringList sorted = components.all.spellings;
            ZRSortStringList(sorted);
            components.sorted = Spellings { sorted, lowercaseOf(sorted) };
        }
        return components.sorted->spellings;
    }
    if (!components.lastPrefix.isNull() && lowercasePrefix == components.lastPrefix)
        return components.last.spellings;
    // Filtering a sorted list keeps its order: a longer prefix filters the last
    // answer, another one all components once they are sorted; else the matches
    // are sorted.
    const bool refines = !components.lastPrefix.isNull() && lowercasePrefix.startsWith(components.lastPrefix);
    const Spellings& source = refines ? components.last : components.sorted ? *components.sorted : components.all;
    const bool ordered = refines || components.sorted;
    Spellings matches;
    for (qsizetype i = 0; i < source.lowercase.size(); ++i) {
        if (source.lowercase.at(i).startsWith(lowercasePrefix)) {
            matches.spellings.append(source.spellings.at(i));
            // Without an order the sort below rearranges the spellings, so lower-case forms
            // collected here would no longer match by index.
            if (ordered)
                matches.lowercase.append(source.lowercase.at(i));
        }
    }
    if (!ordered) {
        ZRSortStringList(matches.spellings);
        matches.lowercase = lowercaseOf(matches.spellings);
    }
    components.lastPrefix = lowercasePrefix;
    // The source may be this very list, so it is replaced only after the loop has finished reading
    // it.
    components.last = std::move(matches);
    return components.last.spellings;
}

QStringList ZRTagCompletion::valuesForTag(const ZRDictionary& census, const QString& tag, const QString& prefix,
    const ZRArray& movies, const ValueOptions& options)
{
    const QString lowercaseTag = tag.toLower();
    const ZRDictionary values = census.dictionaryForKey(lowercaseTag).dictionaryForKey(ZRTagTypeEntry::ValuesKey);
    Components& components = componentsOf(lowercaseTag, values, options.separatorIndex);

    // A copy, so that the typed letters and the removals below leave the kept lists untouched.
    QStringList result = matchPrefix(components, prefix.toLower());
    if (options.keepTypedLetters && !prefix.isEmpty()) {
        const qsizetype typed = prefix.size();
        // Typing "aCT" turns "Action" into "aCTion": the typed letters replace as many at the
        // start.
        for (QString& spelling : result)
            spelling = prefix + spelling.mid(typed);
        // The typed letters may order differently from the stored ones.
        ZRSortStringList(result);
    }

    if (movies.isEmpty() || result.isEmpty())
        return result;
    QStringList preferred;
    for (const ZRValue& item : movies) {
        const auto movie = item.objectAs<ZRMovieRepresentationPrototype>();
        if (!movie)
            continue;
        const QString own = movie->cachedLowercaseValueForLowercaseTag(lowercaseTag);
        if (own.isEmpty())
            continue;
        // The movie's value is compared as a whole with each single completion, ignoring case.
        const auto found = std::find_if(
            result.begin(), result.end(), [&own](const QString& value) { return value.toLower() == own; });
        if (found != result.end()) {
            preferred.append(*found);
            // Taking the value out keeps it from appearing twice, also when several movies share
            // it. From Action, Comedy, Drama and movies with drama, action and drama, the answer
            // is Action, Drama, Comedy.
            result.erase(found);
            if (result.isEmpty())
                break;
        }
    }
    if (preferred.isEmpty())
        return result;
    // These were gathered in the order of the movies; the rest is still sorted, as erasing keeps
    // its order.
    ZRSortStringList(preferred);
    return preferred + result;
}

QStringList ZRTagCompletion::offeredCompletions(const QStringList& completions, const QString& prefix)
{
    // A sole completion equal to what was typed adds nothing. The comparison heeds case, so
    // "Action" is still offered for "action".
    if (completions.size() == 1 && completions.first() == prefix)
        return {};
    return completions;
}
