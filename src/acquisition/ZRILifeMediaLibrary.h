#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

#include <functional>
#include <optional>

// The one reader of the other media libraries on this machine (iTunes, Photos,
// iPhoto, Aperture): it makes the movies of their videos, with derived unique IDs
// ("iTunesTrack-", "Photos-", "iPhotoImage-", "ApertureImage-"), reusing the
// movies of the previous read.
//
// Still to come with the external media libraries: reading the iTunes library
// XML, the Photos database and the iPhoto and Aperture album files. Until then
// no library is found: every read answers an empty list (or what a test's source
// gives, below), Photos is not in use unless a test's Photos source gives movies,
// and no iPhoto keyword is known.
class ZRILifeMediaLibrary {
public:
    static ZRILifeMediaLibrary& sharedInstance();

    // Whether the Photos library replaces iPhoto (it has items); decided once.
    bool usesPhotos();
    // The keyword name of an iPhoto keyword key, or a null string.
    QString iPhotoKeywordForKey(const QString& key);

    // The movies of each library's current videos; pool: the previous read's movies.
    ZRArray iTunesMovieRepresentationsFromPool(const ZRArray& pool);
    ZRArray photosMovieRepresentationsFromPool(const ZRArray& pool);
    ZRArray iPhotoMovieRepresentationsFromPool(const ZRArray& pool);
    ZRArray apertureMovieRepresentationsFromPool(const ZRArray& pool);

    // The current items of each library, read again when its files changed since the
    // last read (then *changed becomes true).
    // Still to come with the external media libraries: watching their files; until
    // then nothing changes and no items are answered.
    ZRArray iTunesItemsAfterChange(bool* changed);
    ZRArray photosItemsAfterChange(bool* changed);
    ZRArray iPhotoItemsAfterChange(bool* changed);
    ZRArray apertureItemsAfterChange(bool* changed);

    // Tests: where a library's movies come from while the reading is missing. The
    // source receives the pool and answers the movies (made as the reader would:
    // derived unique IDs, the library's record); an empty function restores the
    // empty answer. Setting the Photos source makes usesPhotos decide again.
    enum class Library { ITunes, Photos, IPhoto, Aperture };
    using Source = std::function<ZRArray(const ZRArray& pool)>;
    void setSource(Library library, Source source);

private:
    ZRILifeMediaLibrary() = default;
    ZRArray moviesFromSource(Library library, const ZRArray& pool);

    std::optional<bool> m_usesPhotos;
    Source m_sources[4];
};
