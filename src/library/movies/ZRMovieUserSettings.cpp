#include "library/movies/ZRMovieUserSettings.h"

QStringList ZRMovieUserSettings::keysLeftOutOfLibraryIndex() { return { Image, ITunesTags, CombinedTags }; }

QStringList ZRMovieUserSettings::transientKeys() { return { HighlightCancelButton }; }

ZRDictionary ZRMovieUserSettings::savedRecord(const ZRDictionary& settings)
{
    if (settings.isNil())
        return {};
    ZRDictionary saved = settings.copy();
    saved.removeObjectsForKeys(keysLeftOutOfLibraryIndex());
    saved.removeObjectsForKeys(transientKeys());
    return saved;
}
