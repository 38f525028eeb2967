#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// One release in the update feed.
struct ZRAppcastItem {
    QString title;
    QString version;              // compared with the running version
    QString displayVersionString; // shown to the user; the version when the feed gives none
    QUrl enclosureURL;            // the download; empty when the item has none
    QByteArray signature;         // Ed25519 signature over the download; empty when none
};

// The update feed: an RSS 2.0 channel whose items name a release each through
// their <enclosure> (docs/application-settings.md shows an example):
//   <enclosure url="..." movra:version="2.1" movra:shortVersionString="2.1"
//              movra:edSignature="<base64>"/>
// with xmlns:movra="https://www.orbitfold.com/xml-namespaces/update".
class ZRAppcast {
public:
    static const QString kNamespace;

    // The items that name a version; none when the data is no RSS feed.
    static std::optional<QList<ZRAppcastItem>> parse(const QByteArray& data);
    // The newest item that is newer than the version, or none.
    static std::optional<ZRAppcastItem> bestUpdate(const QList<ZRAppcastItem>& items, const QString& currentVersion);
};
