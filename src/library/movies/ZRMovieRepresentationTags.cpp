// Tags of movies: the source tags of the external media libraries' records and of
// the file browser (read-only), their combination with the movie's own tags, and
// adding values. The own tags are written by setTags and setValueForTag; the
// lower-case cache is a member of ZRMovieRepresentationOriginal.

#include "library/movies/ZRMovieRepresentationPrototype.h"

#include "acquisition/ZRILifeMediaLibrary.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "library/tags/ZRTagDictionary.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"

#include <algorithm>

using Settings = ZRMovieUserSettings;

namespace {

const QLatin1String kAccessoryTagListNamePrefix("AccessoryTagListName: ");

// A key of a record as text: keyword keys and years may be numbers.
QString textOfValue(const ZRValue& value)
{
    return value.isString() ? value.toString() : QString::number(value.intValue());
}

ZRDictionary deepCopy(const ZRDictionary& record) { return ZRValue(record).deepCopy().toDictionary(); }

// The source tags of an external media library's record: nil without the record,
// else made once (possibly empty) and kept in the settings under the cache key.
template <class Make>
ZRDictionary cachedSourceTags(ZRDictionary settings, const ZRDictionary& item, const QString& cacheKey, Make make)
{
    if (item.isNil())
        return ZRDictionary();
    const ZRDictionary cached = settings.dictionaryForKey(cacheKey);
    if (!cached.isNil())
        return cached;
    ZRDictionary tags = ZRDictionary::create();
    make(item, tags);
    settings.setObject(tags, cacheKey);
    return tags;
}

} // namespace

ZRDictionary ZRMovieRepresentationPrototype::iTunesTags()
{
    return cachedSourceTags(
        userSettings(), iTunesItem(), Settings::ITunesTags, [](const ZRDictionary& item, ZRDictionary& tags) {
            // In this order, so that the record's "Series" wins over its album.
            for (const char* key : { "Album", "Artist", "Genre", "Year", "Series", "Season", "Episode Order" }) {
                const ZRValue value = item.objectForKey(QString::fromLatin1(key));
                if (value.isNil())
                    continue;
                QString name = QString::fromLatin1(key);
                QString text = textOfValue(value);
                if (name == QLatin1String("Album")) {
                    name = QStringLiteral("Series");
                } else if (name == QLatin1String("Season")) {
                    text = ZRLocalizedString("Season %1").arg(value.intValue());
                } else if (name == QLatin1String("Episode Order")) {
                    name = QStringLiteral("Episode");
                    text = ZRLocalizedString("Episode %1").arg(value.intValue());
                }
                ZRTagDictionary::setValueForTag(tags, text, ZRLocalizedString(name));
            }
        });
}

ZRDictionary ZRMovieRepresentationPrototype::iPhotoTags()
{
    return cachedSourceTags(
        userSettings(), iPhotoItem(), Settings::IPhotoTags, [](const ZRDictionary& item, ZRDictionary& tags) {
            QStringList names;
            ZRILifeMediaLibrary& reader = ZRILifeMediaLibrary::sharedInstance();
            if (!reader.usesPhotos()) {
                for (const ZRValue& key : item.arrayForKey(QStringLiteral("Keywords"))) {
                    const QString name = reader.iPhotoKeywordForKey(textOfValue(key));
                    if (!name.isEmpty() && name != QLatin1String("_Favorite_"))
                        names.append(name);
                }
            }
            if (names.isEmpty())
                return;
            std::sort(
                names.begin(), names.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
            ZRTagDictionary::setValueForTag(tags, names.join(QStringLiteral("; ")), QStringLiteral("Tags"));
        });
}

ZRDictionary ZRMovieRepresentationPrototype::apertureTags()
{
    // Aperture records give no tags: an empty source.
    return cachedSourceTags(
        userSettings(), apertureItem(), Settings::ApertureTags, [](const ZRDictionary&, ZRDictionary&) {});
}

ZRDictionary ZRMovieRepresentationPrototype::finderTags()
{
    // The setting first: without it (the default) the path is not even asked for.
    if (!ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Import Finder Tags")) || isMissing())
        return ZRDictionary();
    const QString moviePath = path();
    if (moviePath.isEmpty())
        return ZRDictionary();
    ZRDictionary tags = ZRDictionary::create();
    const QString comment = spotlightComment(moviePath).trimmed();
    if (!comment.isEmpty())
        ZRTagDictionary::setValueForTag(tags, comment, QStringLiteral("Notes"));
    const QString names = fileBrowserTagNames(moviePath).join(QLatin1Char(';'));
    if (!names.isEmpty())
        ZRTagDictionary::setValueForTag(tags, names, QStringLiteral("Tags"));
    if (tags.isEmpty())
        return ZRDictionary();
    // The file's data are never cached: the combination is made anew from them.
    userSettings().removeObjectForKey(Settings::CombinedTags);
    invalidateCachedLowercaseTagValues();
    return tags;
}

ZRDictionary ZRMovieRepresentationPrototype::tagsInstanceOnly(bool instanceOnly)
{
    const ZRDictionary iTunes = iTunesTags();
    const ZRDictionary iPhoto = iPhotoTags();
    const ZRDictionary aperture = apertureTags();
    const ZRDictionary finder = finderTags();
    ZRDictionary settings = userSettings();
    ZRDictionary own = settings.dictionaryForKey(Settings::Tags);
    if (iTunes.isNil() && iPhoto.isNil() && aperture.isNil() && finder.isNil()) {
        if (instanceOnly || !own.isNil())
            return own;
        own = ZRDictionary::create();
        settings.setObject(own, Settings::Tags);
        return own;
    }
    const ZRDictionary cached = settings.dictionaryForKey(Settings::CombinedTags);
    if (!cached.isNil())
        return cached;
    // Later entries replace earlier ones: own values win over the file browser's,
    // which win over the record's.
    const ZRDictionary record = !iTunes.isNil() ? iTunes : !iPhoto.isNil() ? iPhoto : aperture;
    ZRDictionary combined = record.isNil() ? ZRDictionary::create() : deepCopy(record);
    combined.addEntriesFromDictionary(deepCopy(finder));
    combined.addEntriesFromDictionary(deepCopy(own));
    settings.setObject(combined, Settings::CombinedTags);
    return combined;
}

ZRDictionary ZRMovieRepresentationPrototype::tags() { return tagsInstanceOnly(true); }

bool ZRMovieRepresentationPrototype::hasOwnTags() { return !userSettings().dictionaryForKey(Settings::Tags).isEmpty(); }

void ZRMovieRepresentationPrototype::addValue(const QString& value, const QString& tag, int separatorIndex)
{
    if (value.isEmpty())
        return;
    const QString current = ZRTagDictionary::valueForKey(tagsInstanceOnly(true), tag.toLower());
    // The current value's spelling is met last, so it stays.
    setValueForTag(current.isEmpty() ? value : stringByAppendingComponentsString(value, current, separatorIndex), tag);
}

QString ZRMovieRepresentationPrototype::tagValueForListID(const QString& listID)
{
    // The list ID's form is ZRListID's (comes with the sorting).
    const qsizetype at = listID.indexOf(kAccessoryTagListNamePrefix);
    if (at < 0)
        return QStringLiteral("");
    const QString value
        = ZRTagDictionary::valueForKey(tagsInstanceOnly(true), listID.mid(at + kAccessoryTagListNamePrefix.size()));
    return value.isNull() ? QStringLiteral("") : value;
}
