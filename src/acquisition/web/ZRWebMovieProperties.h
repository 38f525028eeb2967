#pragma once

#include "platform/values/ZRValue.h"

#include <QString>
#include <QUrl>

// A resolved web movie, the record that web movie resolution hands to the movie
// that downloads it: {"Site URL" (the page that was resolved, always there), "Name"
// (the cleaned page title with the file extension when one is known), "Referer URL"
// (the referer of the download request), "Download URL" (the movie file; absent when
// the resolution failed)}. URLs are kept as their encoded strings. A handle over the
// record, like ZRSearchState: copies share it.
class ZRWebMovieProperties {
public:
    static inline const QString kSiteURL = QStringLiteral("Site URL");
    static inline const QString kName = QStringLiteral("Name");
    static inline const QString kRefererURL = QStringLiteral("Referer URL");
    static inline const QString kDownloadURL = QStringLiteral("Download URL");

    ZRWebMovieProperties() = default; // a handle over nil
    explicit ZRWebMovieProperties(ZRDictionary record)
        : m_record(std::move(record))
    {
    }
    static ZRWebMovieProperties withSiteURL(const QUrl& siteURL);

    ZRDictionary record() const { return m_record; }
    bool isNil() const { return m_record.isNil(); }
    // An independent copy (the loader hands over its own).
    ZRWebMovieProperties copy() const { return ZRWebMovieProperties(m_record.copy()); }

    QUrl siteURL() const { return urlForKey(kSiteURL); }
    QString name() const { return m_record.stringForKey(kName); }
    void setName(const QString& name) { m_record.setOrRemoveObject(name.isEmpty() ? ZRValue() : ZRValue(name), kName); }
    QUrl refererURL() const { return urlForKey(kRefererURL); }
    void setRefererURL(const QUrl& url) { setURLForKey(url, kRefererURL); }
    QUrl downloadURL() const { return urlForKey(kDownloadURL); }
    void setDownloadURL(const QUrl& url) { setURLForKey(url, kDownloadURL); }
    bool hasDownloadURL() const { return m_record.containsKey(kDownloadURL); }

private:
    QUrl urlForKey(const QString& key) const;
    void setURLForKey(const QUrl& url, const QString& key);

    ZRDictionary m_record;
};

// The object a resolution is for: it gets the record once, on the main thread.
class ZRWebMoviePropertiesDelegate {
public:
    virtual ~ZRWebMoviePropertiesDelegate() = default;
    virtual void setWebMovieProperties(const ZRWebMovieProperties& properties) = 0;
};
