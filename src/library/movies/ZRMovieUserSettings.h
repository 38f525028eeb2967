#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QStringList>

// The per-movie persistent key-value record, saved with the movie in the library
// index under "User Settings". It is a plain shared record (ZRDictionary), so that
// a proxy and its original read and write the very same one; this class only names
// its keys and the keys that are caches and stay out of the saved form.
class ZRMovieUserSettings {
public:
    ZRMovieUserSettings() = delete;

    // A new empty settings record.
    static ZRDictionary create() { return ZRDictionary::create(); }

    // The keys the library index leaves out: derived images and tag caches.
    static QStringList keysLeftOutOfLibraryIndex();
    // The keys that live only while the application runs ("Highlight Cancel Button").
    static QStringList transientKeys();
    // The record as it is saved, without the keys above: a copy without them when
    // it holds any, else the record itself (a save only reads it).
    static ZRDictionary savedRecord(const ZRDictionary& settings);

    // Identity, names and values.
    static inline const QString UniqueID = QStringLiteral("Unique ID");
    static inline const QString Name = QStringLiteral("Name");
    static inline const QString Rating = QStringLiteral("Rating");
    static inline const QString Counter = QStringLiteral("Counter");
    static inline const QString AddedTimestamp = QStringLiteral("Added Timestamp");
    static inline const QString AddedTimestampArchivedFallback = QStringLiteral("Date");
    static inline const QString LastPlaybackTimestamp = QStringLiteral("Last Playback Timestamp");
    static inline const QString LastPlaybackTimestampArchivedFallback = QStringLiteral("Last Playback");
    static inline const QString DownloadTimestamp = QStringLiteral("Download Timestamp");
    static inline const QString DownloadTimestampArchivedFallback = QStringLiteral("Download Date");
    static inline const QString Duration = QStringLiteral("Duration");
    static inline const QString Size = QStringLiteral("Size");
    static inline const QString ApplicationPath = QStringLiteral("Application Path");
    // Playback and editing.
    static inline const QString PlayerPosition = QStringLiteral("Player Position");
    static inline const QString Angle = QStringLiteral("Angle");
    static inline const QString VisibleArea = QStringLiteral("Visible Area");
    static inline const QString AspectRatio = QStringLiteral("Aspect Ratio");
    static inline const QString EditingSteps = QStringLiteral("Editing Steps");
    // State and origin.
    static inline const QString Crawling = QStringLiteral("Crawling");
    static inline const QString OriginalURL = QStringLiteral("Original URL");
    static inline const QString Signature = QStringLiteral("Signature");
    // Tags and the records of the external media libraries.
    static inline const QString Tags = QStringLiteral("Tags");
    static inline const QString CombinedTags = QStringLiteral("Combined Tags");
    static inline const QString ITunesTags = QStringLiteral("iTunes Tags");
    static inline const QString IPhotoTags = QStringLiteral("iPhoto Tags");
    static inline const QString ApertureTags = QStringLiteral("Aperture Tags");
    static inline const QString ITunes = QStringLiteral("iTunes");
    static inline const QString IPhoto = QStringLiteral("iPhoto");
    static inline const QString Aperture = QStringLiteral("Aperture");
    // Online items, images, downloads and conversions.
    static inline const QString WebMovieDescription = QStringLiteral("Web Movie Description");
    static inline const QString CoverURL = QStringLiteral("Cover URL");
    static inline const QString CoverIcon = QStringLiteral("Cover Icon");
    static inline const QString CustomImage = QStringLiteral("Custom Image");
    static inline const QString Image = QStringLiteral("Image");
    static inline const QString MatchID = QStringLiteral("Match ID");
    static inline const QString PosterImageURL = QStringLiteral("Poster Image URL");
    static inline const QString PreviewMovieURL = QStringLiteral("Preview Movie URL");
    static inline const QString ResumeData = QStringLiteral("Resume Data");
    static inline const QString ResumePath = QStringLiteral("Resume Path");
    static inline const QString ResumesDownload = QStringLiteral("Resumes Download");
    static inline const QString ITunesAutoAdd = QStringLiteral("iTunes Auto-Add");
    static inline const QString AutoAutoTagged = QStringLiteral("Auto-Auto-Tagged");
    static inline const QString AutoTagXMLItems = QStringLiteral("Auto-Tag XML Items");
    static inline const QString HighlightCancelButton = QStringLiteral("Highlight Cancel Button");
};
