#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

#include <functional>
#include <optional>

class ZRMovieRepresentationPrototype;

// The one reader of the other media libraries on this machine (iTunes, Photos,
// iPhoto, Aperture): it finds each library's data file, reads it again only when
// the file's modification date changed, picks the movie entries and makes their
// movies, with derived unique IDs ("iTunesTrack-", "Photos-", "iPhotoImage-",
// "ApertureImage-"), reusing the movies of the previous read.
//
// The iTunes, iPhoto and Aperture files are XML property lists; Photos is an SQLite
// database, only ever opened read-only. The other applications' settings are read
// from their domains where a user copied them beside ours
// (ZRUserDefaults::persistentDomainForName); "~/Music", "~/Documents" and
// "~/Pictures" are the desktop's folders of those kinds. Main thread only.
//
// The path operations are in medialibraries/ZRILifeMediaLibraryPaths.cpp, the
// Photos query in medialibraries/ZRILifeMediaLibraryPhotos.cpp.
class ZRILifeMediaLibrary {
public:
    static ZRILifeMediaLibrary& sharedInstance();

    // The data files. The dictionary paths are found once per run (a library moved
    // meanwhile is found at the next start); see the sources for the order.
    static QString iTunesDictionaryPathViaBookmark();
    static QString iTunesDictionaryPath();
    static QString photosLibraryPath();
    static QString iPhotoDictionaryPath();
    static QString apertureDictionaryPath();
    // The Photos database inside the Photos library (null without one), found once.
    static QString photosDatabasePath();
    // The {"Path", "UUID"} records of the movies in a Photos database (rows whose
    // duration's integer part is not 0), image paths joined to the masters folder
    // when one is given. Read from a private copy unless "Direct Photos Database
    // Access" is on and the database is not busy.
    static ZRArray photosItemsFromApertureDatabaseAtPath(const QString& path, const QString& mastersDirectory);

    // Whether the Photos library replaces iPhoto (it has movies); decided once per run.
    bool usesPhotos();
    // The keyword name of an iPhoto keyword key, or a null string.
    QString iPhotoKeywordForKey(const QString& key);

    // The movies of each library's current videos; pool: the previous read's movies,
    // whose objects are taken over by unique ID.
    ZRArray iTunesMovieRepresentationsFromPool(const ZRArray& pool);
    ZRArray photosMovieRepresentationsFromPool(const ZRArray& pool);
    ZRArray iPhotoMovieRepresentationsFromPool(const ZRArray& pool);
    ZRArray apertureMovieRepresentationsFromPool(const ZRArray& pool);

    // The current entries of each library, read again when its file's modification
    // date changed since the last call (then *changed becomes true). iTunes: the
    // track records; Photos: {"Path", "UUID"} records; iPhoto: the image records;
    // Aperture: a record of image records by their key.
    ZRArray iTunesItemsAfterChange(bool* changed);
    ZRArray photosItemsAfterChange(bool* changed);
    ZRArray iPhotoItemsAfterChange(bool* changed);
    ZRDictionary apertureItemsAfterChange(bool* changed);

    // Tests: where a library's movies come from instead of its file. The source
    // receives the pool and answers the movies (made as the reader would: derived
    // unique IDs, the library's record); an empty function restores the reading.
    // Setting the Photos source makes usesPhotos decide again.
    enum class Library { ITunes, Photos, IPhoto, Aperture };
    using Source = std::function<ZRArray(const ZRArray& pool)>;
    void setSource(Library library, Source source);
    // Tests: forgets the paths found, the entries and dates read and usesPhotos.
    void resetForTesting();

private:
    ZRILifeMediaLibrary() = default;
    ZRArray moviesFromSource(Library library, const ZRArray& pool);
    ZRArray readITunesMovies(const ZRArray& pool);
    ZRArray readPhotosMovies(const ZRArray& pool);
    ZRArray readIPhotoMovies(const ZRArray& pool);
    ZRArray readApertureMovies(const ZRArray& pool);

    // Steps 1 and 2 of every change check: the file's date against the stored one.
    static bool noteModificationDate(const QString& path, std::optional<ZRDate>& storedDate);
    static void forgetCachedPaths();

    ZRArray m_iTunesItems;
    std::optional<ZRDate> m_iTunesLastDictionaryDate;
    ZRArray m_photosItems;
    std::optional<ZRDate> m_photosLastDatabaseDate;
    ZRArray m_iPhotoItems;
    ZRDictionary m_iPhotoKeywords;
    std::optional<ZRDate> m_iPhotoLastDictionaryDate;
    ZRDictionary m_apertureItems;
    std::optional<ZRDate> m_apertureLastDictionaryDate;

    std::optional<bool> m_usesPhotos;
    Source m_sources[4];
};
