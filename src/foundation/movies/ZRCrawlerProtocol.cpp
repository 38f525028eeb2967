/*
 * Defines the names used on the bus between the application and the crawler, and converts a reply
 * record to and from the map that crosses it. The two directions differ in strictness:
 * argumentFromReply() drops a value of the wrong type, while replyFromArgument() refuses the whole
 * argument. Both leave out keys other than the four known ones.
 */
#include "foundation/movies/ZRCrawlerProtocol.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>

const QString ZRCrawlerProtocol::kServiceName = QStringLiteral("com.orbitfold.MovraCrawlerServer");
const QString ZRCrawlerProtocol::kObjectPath = QStringLiteral("/com/orbitfold/MovraCrawlerServer");
const QString ZRCrawlerProtocol::kInterface = QStringLiteral("com.orbitfold.ZRCrawlerServer");
const QString ZRCrawlerProtocol::kCrawlMovie = QStringLiteral("crawlMovie");
const QString ZRCrawlerProtocol::kFinishCrawlingSession = QStringLiteral("finishCrawlingSession");
const QString ZRCrawlerProtocol::kCrawlerProgramName = QStringLiteral("movracrawler");

const QString ZRCrawlerProtocol::kIDKey = QStringLiteral("ID");
const QString ZRCrawlerProtocol::kDurationKey = QStringLiteral("Duration");
const QString ZRCrawlerProtocol::kPreviewImageKey = QStringLiteral("Preview Image");
const QString ZRCrawlerProtocol::kErrorKey = QStringLiteral("Error");
const QString ZRCrawlerProtocol::kURLError = QStringLiteral("URL");
const QString ZRCrawlerProtocol::kMovieError = QStringLiteral("Movie");

QVariantMap ZRCrawlerProtocol::argumentFromReply(const ZRDictionary& reply)
{
    QVariantMap map;
    for (const QString& key : { kIDKey, kErrorKey }) {
        const ZRValue value = reply.objectForKey(key);
        if (value.isString())
            map.insert(key, value.toString());
    }
    const ZRValue duration = reply.objectForKey(kDurationKey);
    // The cast fixes the D-Bus type at 64 bits (x). A plain int would travel as i and be refused
    // by the exact type test in replyFromArgument().
    if (duration.isNumber())
        map.insert(kDurationKey, qlonglong(duration.longLongValue()));
    const ZRValue image = reply.objectForKey(kPreviewImageKey);
    if (image.isData())
        map.insert(kPreviewImageKey, image.toData());
    return map;
}

std::optional<ZRDictionary> ZRCrawlerProtocol::replyFromArgument(const QVariant& argument)
{
    QVariantMap map;
    if (argument.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument bus = argument.value<QDBusArgument>();
        // Checked before demarshalling, because the extraction below expects a map of this
        // signature.
        if (bus.currentSignature() != QLatin1String("a{sv}"))
            return std::nullopt;
        bus >> map;
    } else if (argument.metaType() == QMetaType::fromType<QVariantMap>()) {
        map = argument.toMap();
    } else {
        return std::nullopt;
    }
    // Unwraps one level of QDBusVariant, so the type tests below see the value itself whether or
    // not it was wrapped.
    const auto valueOf = [&map](const QString& key) {
        QVariant value = map.value(key);
        if (value.metaType() == QMetaType::fromType<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        return value;
    };
    ZRDictionary reply = ZRDictionary::create();
    for (const QString& key : { kIDKey, kErrorKey }) {
        // A missing key is accepted, even "ID"; only a present key with another type fails. The
        // text of "Error" is not compared with the known values.
        if (!map.contains(key))
            continue;
        const QVariant value = valueOf(key);
        if (value.metaType() != QMetaType::fromType<QString>())
            return std::nullopt;
        reply.setObject(value.toString(), key);
    }
    if (map.contains(kDurationKey)) {
        const QVariant value = valueOf(kDurationKey);
        // No conversion is tried: a duration of 90 sent as an int or as the text "90" makes the
        // whole reply fail.
        if (value.metaType() != QMetaType::fromType<qlonglong>())
            return std::nullopt;
        reply.setInteger(value.toLongLong(), kDurationKey);
    }
    if (map.contains(kPreviewImageKey)) {
        const QVariant value = valueOf(kPreviewImageKey);
        if (value.metaType() != QMetaType::fromType<QByteArray>())
            return std::nullopt;
        reply.setObject(value.toByteArray(), kPreviewImageKey);
    }
    return reply;
}
