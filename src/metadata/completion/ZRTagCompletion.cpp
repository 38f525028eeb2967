#include "metadata/completion/ZRTagCompletion.h"

#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/tags/ZRTagTypeEntry.h"

#include <algorithm>

namespace {
// Tags kept ready at most; the value menus and editors of a session ask for few.
constexpr qsizetype kKeptTags = 16;

void sortStrings(QStringList& strings)
{
    ZRSortStringList(strings);
}
} // namespace

QStringList ZRTagCompletion::tagNamesWithPrefix(const ZRDictionary& census, const QString& prefix)
{
    const QString lowercasePrefix = prefix.toLower();
    QStringList names;
    for (const auto& [key, entry] : census.entries()) {
        if (lowercasePrefix.isEmpty() || key.startsWith(lowercasePrefix))
            names.append(entry.toDictionary().stringForKey(ZRTagTypeEntry::NameKey));
    }
    sortStrings(names);
    return names;
}

const ZRTagCompletion::Components& ZRTagCompletion::componentsOf(
    const QString& lowercaseTag, const ZRDictionary& values, int separatorIndex)
{
    const auto kept = m_components.constFind(lowercaseTag);
    if (kept != m_components.constEnd() && kept->values.isIdenticalTo(values) && kept->valueCount == values.count()
        && kept->separatorIndex == separatorIndex)
        return *kept;
    if (m_components.size() >= kKeptTags)
        m_components.clear();

    // Each lower-case component once, the spelling met last winning.
    const QString separator = seperatorStringWithIndex(separatorIndex, false);
    QHash<QString, QString> spellingByLowercase;
    if (!values.isNil()) {
        for (const auto& [key, value] : values.entries()) {
            for (const QString& part : value.toString().split(separator)) {
                const QString component = part.trimmed();
                if (!component.isEmpty())
                    spellingByLowercase.insert(component.toLower(), component);
            }
        }
    }
    Components components { values, values.isNil() ? 0 : values.count(), separatorIndex, {}, {} };
    components.spellings = spellingByLowercase.values();
    sortStrings(components.spellings);
    components.lowercase.reserve(components.spellings.size());
    for (const QString& spelling : std::as_const(components.spellings))
        components.lowercase.append(spelling.toLower());
    return *m_components.insert(lowercaseTag, std::move(components));
}

QStringList ZRTagCompletion::valuesForTag(const ZRDictionary& census, const QString& tag, const QString& prefix,
    const ZRArray& movies, const ValueOptions& options)
{
    const QString lowercaseTag = tag.toLower();
    const ZRDictionary values = census.dictionaryForKey(lowercaseTag).dictionaryForKey(ZRTagTypeEntry::ValuesKey);
    const Components& components = componentsOf(lowercaseTag, values, options.separatorIndex);

    QStringList result;
    const QString lowercasePrefix = prefix.toLower();
    if (lowercasePrefix.isEmpty()) {
        result = components.spellings;
    } else {
        const qsizetype typed = prefix.size();
        for (qsizetype i = 0; i < components.lowercase.size(); ++i) {
            if (!components.lowercase.at(i).startsWith(lowercasePrefix))
                continue;
            const QString& spelling = components.spellings.at(i);
            result.append(options.keepTypedLetters ? prefix + spelling.mid(typed) : spelling);
        }
        // The typed letters may order differently from the stored ones.
        if (options.keepTypedLetters)
            sortStrings(result);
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
        const auto found = std::find_if(
            result.begin(), result.end(), [&own](const QString& value) { return value.toLower() == own; });
        if (found != result.end()) {
            preferred.append(*found);
            result.erase(found);
            if (result.isEmpty())
                break;
        }
    }
    if (preferred.isEmpty())
        return result;
    sortStrings(preferred);
    return preferred + result;
}

QStringList ZRTagCompletion::offeredCompletions(const QStringList& completions, const QString& prefix)
{
    if (completions.size() == 1 && completions.first() == prefix)
        return {};
    return completions;
}
