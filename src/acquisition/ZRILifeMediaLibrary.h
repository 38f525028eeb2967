#pragma once

#include "platform/ZRValue.h"

#include <QString>

// The one reader of the other media libraries on this machine (iTunes, Photos,
// iPhoto, Aperture): it makes the movies of their videos, with derived unique IDs
// ("iTunesTrack-", "Photos-", "iPhotoImage-", "ApertureImage-"), reusing the
// movies of the previous read.
//
// Still to come with the external media libraries: reading the iTunes library
// XML, the Photos database and the iPhoto and Aperture album files. Until then
// no library is found: every read answers an empty list, Photos is not in use,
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

private:
    ZRILifeMediaLibrary() = default;
    std::optional<bool> m_usesPhotos;
};
