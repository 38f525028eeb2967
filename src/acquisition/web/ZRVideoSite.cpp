/*
 * Turns a site number into its settings and tests URLs against them. The site values go through
 * setting(), which asks the user default first and the Info dictionary second; marker() builds on
 * it, matches() on marker(), and firstMatch() tries sites in a given order. Nothing is cached
 * here, so the values are looked up anew at each call.
 */
#include "acquisition/web/ZRVideoSite.h"

#include "platform/ZRBundleInfo.h"
#include "platform/values/ZRUserDefaults.h"

QString ZRVideoSite::setting(const QString& key) const
{
    const QString number = QString::number(m_number);
    const ZRValue value
        = ZRUserDefaults::standardUserDefaults().dictionaryForKey(kUserDefaultsKey).dictionaryForKey(number).objectForKey(key);
    // A string in the user default wins even when it is empty, so an empty entry hides the shipped
    // value.
    if (value.isString())
        return value.toString().trimmed();
    return ZRBundleInfo::objectForInfoDictionaryKey(kInfoKey)
        .toDictionary()
        .dictionaryForKey(number)
        .stringForKey(key)
        .trimmed();
}

QString ZRVideoSite::address(const QString& key) const
{
    QString value = setting(key);
    // "A//" becomes "A": callers append paths that begin with "/".
    while (value.endsWith(u'/'))
        value.chop(1);
    return value;
}

QString ZRVideoSite::marker() const
{
    const QString host = markerHost().toLower();
    if (host.isEmpty())
        return {};
    switch (m_number) {
    case 1:
    case 3:
        return host + QStringLiteral("/watch");
    case 5:
        return host + QStringLiteral("/videos");
    case 7:
        return host + QStringLiteral("/video:");
    default:
        return host;
    }
}

bool ZRVideoSite::matches(const QString& lowercaseURLString) const
{
    const QString siteMarker = marker();
    return !siteMarker.isEmpty() && lowercaseURLString.contains(siteMarker);
}

std::optional<int> ZRVideoSite::firstMatch(const QString& lowercaseURLString, std::initializer_list<int> order)
{
    // The order decides when a URL contains the markers of several sites.
    for (const int number : order) {
        if (ZRVideoSite(number).matches(lowercaseURLString))
            return number;
    }
    return std::nullopt;
}

std::optional<int> ZRVideoSite::firstMatch(const QString& lowercaseURLString)
{
    return firstMatch(lowercaseURLString, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 });
}

QString ZRVideoSite::trailerSiteHost()
{
    return ZRBundleInfo::settingForKey(QStringLiteral("Trailer Site Host"), QStringLiteral("ZRTrailerSiteHost")).trimmed();
}
