#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QUrl>

// What the reader of the other media libraries takes from one entry of their data
// files: whether it is a movie, where its file is, and its stable unique ID.
class ZRMediaLibraryEntries {
public:
    // An iTunes track with "Has Video" or a "Video Width" of at least 1.
    static bool isITunesVideo(const ZRDictionary& track);
    // An iPhoto or Aperture image record whose "MediaType" is "Movie".
    static bool isAlbumMovie(const ZRDictionary& image);

    // The URL of an iTunes "Location"; invalid when the text is no URL. A file URL
    // naming the host "localhost" names a local path.
    static QUrl urlFromLocation(const QString& location);
    // The "ImagePath" of an iPhoto or Aperture record with "~" expanded.
    static QString albumImagePath(const ZRDictionary& image);

    // "iTunesTrack-" and the "Persistent ID"; a track without one is named by its
    // location, so that it stays the same movie from read to read.
    static QString iTunesTrackID(const ZRDictionary& track);
    // "iPhotoImage-" and the "GUID", else named by the "ImagePath" as above.
    static QString iPhotoImageID(const ZRDictionary& image);
    // The prefix and the hex SHA-1 of the location text.
    static QString locationDerivedID(const QString& prefix, const QString& location);
};
