/*
 * Each function takes one value from a movie's stored settings, file size or search tags and
 * replaces a missing one with a fixed answer: -1, a null string or an empty string.
 */
#include "library/ZRChildrenSeams.h"

#include "foundation/ZRFileSize.h"
#include "library/ZRMovieRepresentationPrototype.h"
#include "library/ZRMovieUserSettings.h"
#include "library/ZRSearchHooks.h"

namespace ZRChildrenSeams {

double durationInstanceOnly(ZRMovieRepresentationPrototype& movie)
{
    const ZRValue duration = movie.userSettings().objectForKey(ZRMovieUserSettings::Duration);
    // A stored value that isn't a number counts as none stored.
    return duration.isNumber() ? duration.doubleValue() : -1.0;
}

QString movieFileSizeDescriptionIncludingEditedSize(ZRMovieRepresentationPrototype& movie, bool)
{
    const ZRValue size = movie.movieFileSize();
    return size.isNumber() ? ZRFileSize::fileSizeDescriptionWithBytesCount(size.unsignedLongLongValue()) : QString();
}

ZRDictionary tagsInstanceOnly(ZRMovieRepresentationPrototype& movie) { return ZRCurrentSearchHooks().tags(movie); }

QString tagValueForListID(ZRMovieRepresentationPrototype& movie, const ZRListID& listID)
{
    const QString tag = ZRAccessoryTagOfListID(listID);
    if (tag.isNull())
        return QStringLiteral("");
    // Two lookups, first the tag's entry and then its "Value"; a null result becomes an empty
    // string that isn't null.
    const QString value = tagsInstanceOnly(movie).dictionaryForKey(tag).stringForKey(QStringLiteral("Value"));
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace ZRChildrenSeams
