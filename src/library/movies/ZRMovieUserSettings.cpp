/*
 * Names the settings keys that stay out of the saved library index and builds the record to save
 * without them.
 */
#include "library/movies/ZRMovieUserSettings.h"

#include <algorithm>

QStringList ZRMovieUserSettings::keysLeftOutOfLibraryIndex() { return { Image, ITunesTags, CombinedTags }; }

QStringList ZRMovieUserSettings::transientKeys() { return { HighlightCancelButton }; }

ZRDictionary ZRMovieUserSettings::savedRecord(const ZRDictionary& settings)
{
    if (settings.isNil())
        return {};
    static const QStringList leftOut = keysLeftOutOfLibraryIndex() + transientKeys();
    const bool holdsLeftOutKeys
        = std::any_of(leftOut.begin(), leftOut.end(), [&](const QString& key) { return settings.containsKey(key); });
    // Most movies hold none of them: their own record is written as it stands.
    if (!holdsLeftOutKeys)
        return settings;
    // The settings record is shared, so the keys come off a copy; removing them in place would
    // drop caches still in use.
    ZRDictionary saved = settings.copy();
    saved.removeObjectsForKeys(leftOut);
    return saved;
}
