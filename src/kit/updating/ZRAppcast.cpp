/*
 * Reads an RSS update feed into a list of releases and picks the one to offer. parse() walks the
 * channels and hands each item element to readItem(), which leaves the reader at that item's end
 * so the walk can go on. bestUpdate() then works on the list alone, ordering versions through
 * ZRVersionComparator.
 */
#include "kit/updating/ZRAppcast.h"

#include "kit/updating/ZRVersionComparator.h"

#include <QXmlStreamReader>

const QString ZRAppcast::kNamespace = QStringLiteral("https://www.orbitfold.com/xml-namespaces/update");

namespace {
ZRAppcastItem readItem(QXmlStreamReader& reader)
{
    ZRAppcastItem item;
    // The loop ends at the item's closing tag or on an error. Each branch has to consume its
    // element completely, or the next call would descend into its children.
    while (reader.readNextStartElement()) {
        // The namespace check keeps a title from an extension vocabulary from replacing the plain
        // RSS one.
        if (reader.name() == QLatin1String("title") && reader.namespaceUri().isEmpty()) {
            item.title = reader.readElementText().trimmed();
        } else if (reader.name() == QLatin1String("enclosure") && reader.namespaceUri().isEmpty()) {
            const QXmlStreamAttributes attributes = reader.attributes();
            item.enclosureURL = QUrl(attributes.value(QStringLiteral("url")).toString());
            // Looked up by namespace, so the feed may bind a different prefix. With several
            // enclosures the last one wins.
            item.version = attributes.value(ZRAppcast::kNamespace, QStringLiteral("version")).toString().trimmed();
            item.displayVersionString
                = attributes.value(ZRAppcast::kNamespace, QStringLiteral("shortVersionString")).toString().trimmed();
            item.signature = QByteArray::fromBase64(
                attributes.value(ZRAppcast::kNamespace, QStringLiteral("edSignature")).toLatin1());
            reader.skipCurrentElement();
        } else {
            reader.skipCurrentElement();
        }
    }
    // Done after the loop, when the enclosure has been read wherever it stood in the item.
    if (item.displayVersionString.isEmpty())
        item.displayVersionString = item.version;
    return item;
}
} // namespace

std::optional<QList<ZRAppcastItem>> ZRAppcast::parse(const QByteArray& data)
{
    QXmlStreamReader reader(data);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("rss"))
        return std::nullopt;
    QList<ZRAppcastItem> items;
    bool sawChannel = false;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("channel")) {
            reader.skipCurrentElement();
            continue;
        }
        sawChannel = true;
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("item")) {
                const ZRAppcastItem item = readItem(reader);
                // An item without a version cannot be compared, so it is dropped without failing
                // the feed.
                if (!item.version.isEmpty())
                    items.append(item);
            } else {
                reader.skipCurrentElement();
            }
        }
    }
    // An error discards the items read so far, so a truncated feed gives no result instead of a
    // partial list. A well-formed channel without usable items gives an empty list.
    if (reader.hasError() || !sawChannel)
        return std::nullopt;
    return items;
}

std::optional<ZRAppcastItem> ZRAppcast::bestUpdate(const QList<ZRAppcastItem>& items, const QString& currentVersion)
{
    std::optional<ZRAppcastItem> best;
    for (const ZRAppcastItem& item : items) {
        if (ZRVersionComparator::compareVersions(item.version, currentVersion) <= 0)
            continue;
        // The strict comparison keeps the earlier of two equal versions. With 2.0 running, 2.1
        // followed by 2.3 ends with 2.3.
        if (!best || ZRVersionComparator::compareVersions(item.version, best->version) > 0)
            best = item;
    }
    return best;
}
