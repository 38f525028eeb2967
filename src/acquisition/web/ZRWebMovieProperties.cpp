/*
 * Converts between QUrl and the encoded strings of the record; an empty URL is stored as no entry,
 * so hasDownloadURL() can tell from the key alone whether the resolution succeeded.
 */
#include "acquisition/web/ZRWebMovieProperties.h"

ZRWebMovieProperties ZRWebMovieProperties::withSiteURL(const QUrl& siteURL)
{
    ZRWebMovieProperties properties(ZRDictionary::create());
    properties.setURLForKey(siteURL, kSiteURL);
    return properties;
}

QUrl ZRWebMovieProperties::urlForKey(const QString& key) const
{
    const QString string = m_record.stringForKey(key);
    return string.isEmpty() ? QUrl() : QUrl(string, QUrl::StrictMode);
}

void ZRWebMovieProperties::setURLForKey(const QUrl& url, const QString& key)
{
    m_record.setOrRemoveObject(url.isEmpty() ? ZRValue() : ZRValue(url.toString(QUrl::FullyEncoded)), key);
}
