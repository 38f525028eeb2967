#include "acquisition/ZRILifeMediaLibrary.h"

ZRILifeMediaLibrary& ZRILifeMediaLibrary::sharedInstance()
{
    static ZRILifeMediaLibrary reader;
    return reader;
}

bool ZRILifeMediaLibrary::usesPhotos()
{
    if (!m_usesPhotos)
        m_usesPhotos = !photosMovieRepresentationsFromPool(ZRArray()).isEmpty();
    return *m_usesPhotos;
}

QString ZRILifeMediaLibrary::iPhotoKeywordForKey(const QString&) { return {}; }

ZRArray ZRILifeMediaLibrary::iTunesMovieRepresentationsFromPool(const ZRArray&) { return ZRArray::create(); }

ZRArray ZRILifeMediaLibrary::photosMovieRepresentationsFromPool(const ZRArray&) { return ZRArray::create(); }

ZRArray ZRILifeMediaLibrary::iPhotoMovieRepresentationsFromPool(const ZRArray&) { return ZRArray::create(); }

ZRArray ZRILifeMediaLibrary::apertureMovieRepresentationsFromPool(const ZRArray&) { return ZRArray::create(); }
