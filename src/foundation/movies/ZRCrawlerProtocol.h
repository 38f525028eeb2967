#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The connection between the application and movracrawler, as both sides speak it
// (docs/crawler-connection.md): the application offers the object on the session
// bus, and the tool sends one reply record per movie and then ends its session.
//
//   bus name     "com.orbitfold.MovraCrawlerServer"
//   object       /com/orbitfold/MovraCrawlerServer
//   interface    com.orbitfold.ZRCrawlerServer
//   crawlMovie(a{sv} reply)          one-way, no reply
//   finishCrawlingSession() -> b     the tool's one round trip, after its last reply
//
// The reply record ("ZRCrawlerReply"): "ID" (s, always), "Duration" (x, whole
// seconds, when the movie opened), "Preview Image" (ay, TIFF data, when a frame was
// taken), "Error" (s: "URL" or "Movie", when the movie could not be inspected).
class ZRCrawlerProtocol {
public:
    static const QString kServiceName;
    static const QString kObjectPath;
    static const QString kInterface;
    static const QString kCrawlMovie;
    static const QString kFinishCrawlingSession;
    // The program that answers (the file name of its path).
    static const QString kCrawlerProgramName;

    static const QString kIDKey;
    static const QString kDurationKey;
    static const QString kPreviewImageKey;
    static const QString kErrorKey;
    // "Error" values: the location forms no URL / the movie cannot be opened.
    static const QString kURLError;
    static const QString kMovieError;

    // The record as the argument of crawlMovie (a{sv}): the four keys with their
    // types; other entries are left out.
    static QVariantMap argumentFromReply(const ZRDictionary& reply);
    // The record of a crawlMovie argument (an a{sv} as the bus delivers it, or a
    // map). Nothing when the argument is no such map or one of the four keys has
    // another type; entries of other keys are left out.
    static std::optional<ZRDictionary> replyFromArgument(const QVariant& argument);
};
