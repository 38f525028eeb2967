/*
 * Reads single entries of the iTunes, iPhoto and Aperture data without keeping any state. The ID
 * methods prefer the identifier stored in the entry and otherwise share one hash of its location,
 * under a prefix that keeps tracks and images apart.
 */
#include "acquisition/medialibraries/ZRMediaLibraryEntries.h"

#include "foundation/ZRPathExtensions.h"

#include <QCryptographicHash>

bool ZRMediaLibraryEntries::isITunesVideo(const ZRDictionary& track)
{
    return track.boolForKey(QStringLiteral("Has Video")) || track.longLongForKey(QStringLiteral("Video Width")) >= 1;
}

bool ZRMediaLibraryEntries::isAlbumMovie(const ZRDictionary& image)
{
    return image.stringForKey(QStringLiteral("MediaType")) == QLatin1String("Movie");
}

QUrl ZRMediaLibraryEntries::urlFromLocation(const QString& location)
{
    QUrl url(location, QUrl::StrictMode);
    // A bare path such as /m/a.mov parses as a relative URL, so the test for a scheme is what
    // turns it away.
    if (!url.isValid() || url.scheme().isEmpty())
        return {};
    // iTunes writes "file://localhost/..."; Qt would read the host as a share.
    if (url.isLocalFile() && url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        url.setHost(QString());
    return url;
}

QString ZRMediaLibraryEntries::albumImagePath(const ZRDictionary& image)
{
    return stringByExpandingTildeInPath(image.stringForKey(QStringLiteral("ImagePath")));
}

QString ZRMediaLibraryEntries::iTunesTrackID(const ZRDictionary& track)
{
    const QString persistentID = track.stringForKey(QStringLiteral("Persistent ID"));
    if (!persistentID.isEmpty())
        return QStringLiteral("iTunesTrack-") + persistentID;
    return locationDerivedID(QStringLiteral("iTunesTrack-"), track.stringForKey(QStringLiteral("Location")));
}

QString ZRMediaLibraryEntries::iPhotoImageID(const ZRDictionary& image)
{
    const QString guid = image.stringForKey(QStringLiteral("GUID"));
    if (!guid.isEmpty())
        return QStringLiteral("iPhotoImage-") + guid;
    return locationDerivedID(QStringLiteral("iPhotoImage-"), image.stringForKey(QStringLiteral("ImagePath")));
}

QString ZRMediaLibraryEntries::locationDerivedID(const QString& prefix, const QString& location)
{
    // The text is hashed as stored, with "~" unexpanded, so another spelling of the same path
    // gives another ID.
    return prefix
        + QString::fromLatin1(QCryptographicHash::hash(location.toUtf8(), QCryptographicHash::Sha1).toHex());
}
