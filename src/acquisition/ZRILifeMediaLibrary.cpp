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

ZRArray ZRILifeMediaLibrary::iTunesMovieRepresentationsFromPool(const ZRArray& pool)
{
    return moviesFromSource(Library::ITunes, pool);
}

ZRArray ZRILifeMediaLibrary::photosMovieRepresentationsFromPool(const ZRArray& pool)
{
    return moviesFromSource(Library::Photos, pool);
}

ZRArray ZRILifeMediaLibrary::iPhotoMovieRepresentationsFromPool(const ZRArray& pool)
{
    return moviesFromSource(Library::IPhoto, pool);
}

ZRArray ZRILifeMediaLibrary::apertureMovieRepresentationsFromPool(const ZRArray& pool)
{
    return moviesFromSource(Library::Aperture, pool);
}

void ZRILifeMediaLibrary::setSource(Library library, Source source)
{
    m_sources[int(library)] = std::move(source);
    if (library == Library::Photos)
        m_usesPhotos.reset();
}

ZRArray ZRILifeMediaLibrary::moviesFromSource(Library library, const ZRArray& pool)
{
    const Source& source = m_sources[int(library)];
    if (!source)
        return ZRArray::create();
    const ZRArray movies = source(pool);
    // A copy: the caller owns the list it is given.
    return movies.isNil() ? ZRArray::create() : movies.copy();
}

namespace {
ZRArray unchangedItems(bool* changed)
{
    if (changed)
        *changed = false;
    return ZRArray::create();
}
} // namespace

ZRArray ZRILifeMediaLibrary::iTunesItemsAfterChange(bool* changed) { return unchangedItems(changed); }

ZRArray ZRILifeMediaLibrary::photosItemsAfterChange(bool* changed) { return unchangedItems(changed); }

ZRArray ZRILifeMediaLibrary::iPhotoItemsAfterChange(bool* changed) { return unchangedItems(changed); }

ZRArray ZRILifeMediaLibrary::apertureItemsAfterChange(bool* changed) { return unchangedItems(changed); }
