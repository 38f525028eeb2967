#pragma once

#include <QString>

#include <initializer_list>
#include <optional>

// One of the video sites that web movie resolution, download names and the online
// search know, numbered 1 to 11. A site is recognised by its marker, which the
// lower-cased URL contains: the host part from the settings followed by the fixed
// path part of the site ("/watch" for sites 1 and 3, "/videos" for 5, "/video:" for
// 7). Names, hosts and addresses are settings (docs/web-movies.md) and ship empty:
// a site with an empty marker matches nothing, and an empty address is never asked.
//
// A setting is the site's entry in the user default "Video Sites" ({"1": {"Name":
// ..., "Marker": ..., "Address": ...}, ...}) when it holds a string, else the
// shipped value of the Info dictionary's "ZRVideoSites". Safe on any thread.
class ZRVideoSite {
public:
    static constexpr int kCount = 11;
    static inline const QString kUserDefaultsKey = QStringLiteral("Video Sites");
    static inline const QString kInfoKey = QStringLiteral("ZRVideoSites");

    // Keys of a site's entry.
    static inline const QString kName = QStringLiteral("Name");
    static inline const QString kMarker = QStringLiteral("Marker");
    static inline const QString kAddress = QStringLiteral("Address");
    static inline const QString kFeedAddress = QStringLiteral("Feed Address");       // 1: the search feed
    static inline const QString kImageAddress = QStringLiteral("Image Address");     // 1: result posters
    static inline const QString kServiceAddress = QStringLiteral("Service Address"); // 5: the player service
    static inline const QString kFileAddress = QStringLiteral("File Address");       // 8, 9: the movie files
    static inline const QString kPlayerAddress = QStringLiteral("Player Address");   // 11: the embed player
    static inline const QString kConsumerKey = QStringLiteral("Consumer Key");       // 11: the search service
    static inline const QString kConsumerSecret = QStringLiteral("Consumer Secret"); // 11

    explicit ZRVideoSite(int number)
        : m_number(number)
    {
    }
    int number() const { return m_number; }

    QString setting(const QString& key) const;
    QString name() const { return setting(kName); }
    QString markerHost() const { return setting(kMarker); }
    // A site address without its trailing "/"; empty when not set.
    QString address(const QString& key = kAddress) const;
    // The whole marker, lower case; empty when the host part is.
    QString marker() const;
    // Whether the lower-cased URL string contains the marker (never for an empty one).
    bool matches(const QString& lowercaseURLString) const;

    // The first site in the order whose marker the lower-cased string contains.
    static std::optional<int> firstMatch(const QString& lowercaseURLString, std::initializer_list<int> order);
    static std::optional<int> firstMatch(const QString& lowercaseURLString);

    // The trailer site's host ("Trailer Site Host", Info "ZRTrailerSiteHost"); empty
    // when not set, and then no URL is the trailer site's.
    static QString trailerSiteHost();

private:
    int m_number;
};
