/*
 * Computes answers about arrays of library items, with no state between calls. The movie questions
 * run through one loop that casts each item, skips what is no movie and can stop early, so totals
 * and ratings ignore containers. The questions about IDs and online items resolve each value with
 * ZRLibraryItemFromValue instead and therefore see containers too. The naming functions share one
 * search for the first free numbered form and differ only in how they decide that a name is taken.
 */
#include "library/items/ZRItemArray.h"

#include "foundation/ZRFileSize.h"
#include "foundation/ZRUtilities.h"
#include "library/items/ZRLibraryItem.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRLocalizedString.h"

#include <QSet>

#include <cmath>
#include <functional>

namespace {
// Calls the function with every movie of the array until it answers NO.
void forEachMovie(const ZRArray& items, const std::function<bool(ZRMovieRepresentationPrototype&)>& function)
{
    // Containers are skipped, not entered: movies inside a selected group do not count unless the
    // caller passes them itself.
    for (const ZRValue& item : items) {
        auto movie = item.objectAs<ZRMovieRepresentationPrototype>();
        if (movie && !function(*movie))
            return;
    }
}

bool anyMovie(const ZRArray& items, bool (ZRMovieRepresentationPrototype::*test)())
{
    bool found = false;
    forEachMovie(items, [&](ZRMovieRepresentationPrototype& movie) {
        // Holds the answer for the latest movie; the loop stops at the first true, so it is still
        // true at the end exactly when some movie passed.
        found = (movie.*test)();
        return !found;
    });
    return found;
}

// The first "%1 %2" form of the name, counting from 1, that the test finds free.
QString firstFreeNumberedForm(const QString& name, const std::function<bool(const QString&)>& isTaken)
{
    if (!isTaken(name))
        return name;
    // No upper limit is needed, as a finite list can take only finitely many forms. With "Trailer"
    // and "Trailer 1" taken the answer is "Trailer 2".
    for (int number = 1;; ++number) {
        const QString candidate = QStringLiteral("%1 %2").arg(name).arg(number);
        if (!isTaken(candidate))
            return candidate;
    }
}
} // namespace

// Asking a container for its ID can create and store one in its record, so this search may write
// to containers that had none.
ZRValue objectWithUniqueLibraryID(const ZRArray& items, const QString& uniqueID)
{
    for (const ZRValue& item : items) {
        auto libraryItem = ZRLibraryItemFromValue(item);
        if (libraryItem && libraryItem->uniqueLibraryID() == uniqueID)
            return item;
    }
    return {};
}

bool containsMovieRepresentationsOnly(const ZRArray& items)
{
    return std::all_of(items.begin(), items.end(),
        [](const ZRValue& item) { return item.objectAs<ZRMovieRepresentationPrototype>() != nullptr; });
}

bool containsMovieRepresentationConsideredStillImage(const ZRArray& items)
{
    return anyMovie(items, &ZRMovieRepresentationPrototype::isConsideredStillImage);
}

bool containsOnlineItem(const ZRArray& items)
{
    return std::any_of(items.begin(), items.end(), [](const ZRValue& item) {
        auto libraryItem = ZRLibraryItemFromValue(item);
        return libraryItem && libraryItem->isOnlineItem();
    });
}

// Either output pointer may be null. Without aggregateSize no file size is asked for at all.
void getAggregateDuration(
    const ZRArray& items, double* aggregateDuration, quint64* aggregateSize, bool returnZeroSizeIfInDoubt)
{
    double duration = 0.0;
    quint64 size = 0;
    bool sizeGivenUp = false;
    forEachMovie(items, [&](ZRMovieRepresentationPrototype& movie) {
        duration += movie.durationInstanceOnly(true);
        if (!aggregateSize || sizeGivenUp)
            return true;
        if (movie.isOnlineItem() || movie.isDownloading()) {
            // Giving up the size does not end the loop, because the durations must still be added.
            // For sizes 100, online, 50 the result is 0 with the flag and 150 without it.
            sizeGivenUp = returnZeroSizeIfInDoubt;
            return true;
        }
        size += movie.movieFileSize().unsignedLongLongValue();
        return true;
    });
    if (aggregateDuration)
        *aggregateDuration = duration;
    if (aggregateSize)
        *aggregateSize = sizeGivenUp ? 0 : size;
}

QString durationAndMovieFileSizeDescription(const ZRArray& items)
{
    double duration = 0.0;
    quint64 size = 0;
    getAggregateDuration(items, &duration, &size, true);
    // The total can be negative, since a movie of unknown length adds -1; such a total, or one up
    // to 0.1, is left out of the text.
    const bool hasDuration = duration > 0.1;
    const QString durationText
        = hasDuration ? ZRDurationStringFromTimeInterval(duration, false, items.count() > 1) : QString();
    const QString sizeText = size != 0 ? ZRFileSize::fileSizeDescriptionWithBytesCount(size) : QString();
    if (hasDuration && size != 0)
        return QStringLiteral("%1 %2 %3").arg(durationText, QChar(0x00B7), sizeText);
    if (hasDuration)
        return durationText;
    return size != 0 ? sizeText : QStringLiteral("");
}

QString spacedParanthesizedDurationAndMovieFileSizeDescription(const ZRArray& items)
{
    const QString description = durationAndMovieFileSizeDescription(items);
    return description.isEmpty() ? description : QStringLiteral(" (%1)").arg(description);
}

int commonRating(const ZRArray& items)
{
    int rating = -1;
    // A flag marks the first movie rather than a rating of -1, because -1 already stands for "no
    // common rating".
    bool first = true;
    forEachMovie(items, [&](ZRMovieRepresentationPrototype& movie) {
        const int movieRating = movie.rating().intValue();
        if (first) {
            rating = movieRating;
            first = false;
            return true;
        }
        if (movieRating != rating) {
            rating = -1;
            return false;
        }
        return true;
    });
    return rating;
}

QStringList uniqueStrings(const QStringList& strings)
{
    QStringList unique;
    QSet<QString> seen;
    for (const QString& string : strings) {
        // Only the set holds lowercase forms; the list keeps the original text. "HD", "hd", "4K"
        // gives "HD", "4K".
        const QString lowercase = string.toLower();
        if (!seen.contains(lowercase)) {
            seen.insert(lowercase);
            unique.append(string);
        }
    }
    return unique;
}

QString uniqueString(const QStringList& strings, const QString& string)
{
    return firstFreeNumberedForm(
        string, [&](const QString& candidate) { return strings.contains(candidate, Qt::CaseInsensitive); });
}

QString uniqueTagName(const ZRArray& tagEntries, const QString& tagName, const ZRDictionary& ignore)
{
    // The reserved names are replaced before the search for a free form, so the replacement itself
    // also gets a number when another entry uses it.
    QString name = tagName;
    if (name == QLatin1String("?"))
        name = ZRLocalizedString("Question Mark (Movra uses \"?\" as a placeholder)");
    else if (name.compare(QLatin1String("notes"), Qt::CaseInsensitive) == 0)
        name = ZRLocalizedString("Listed Notes");
    return firstFreeNumberedForm(name, [&](const QString& candidate) {
        return std::any_of(tagEntries.begin(), tagEntries.end(), [&](const ZRValue& value) {
            const ZRDictionary entry = value.toDictionary();
            // The ignored entry is told apart by identity, so an entry being renamed does not
            // block its own name, while another entry with equal content still does.
            return !entry.isIdenticalTo(ignore)
                && entry.stringForKey(QStringLiteral("Tag")).compare(candidate, Qt::CaseInsensitive) == 0;
        });
    });
}
