/*
 * Turns a thumbnail link of one image host into the link of the full-size picture by plain text
 * search, without an HTML parser. fullSizeImageURLForURL drives the work: it builds the page's
 * address from the link, fetches the page while blocking, cuts the picture's path out of the text
 * and joins it to the same prefix and domain. A missing marker travels as a null string, becomes
 * an empty URL or path, and the caller gets its own link back. No state is kept between calls.
 */
#include "acquisition/opening/ZRImageHostingThumbnails.h"

#include "foundation/ZRURLExtensions.h"
#include "platform/values/ZRUserDefaults.h"

namespace {
// The text before the domain's "/loc", or a null string without one.
QString prefixBeforeDomain(const QString& thumbnail, const QString& domain)
{
    // A match at position 0 gives an empty but not null prefix, so null keeps the one meaning of
    // no match.
    const qsizetype at = thumbnail.indexOf(domain + QStringLiteral("/loc"));
    return at < 0 ? QString() : thumbnail.left(at);
}

// The text after the first "/th_", or a null string without one.
QString thumbnailName(const QString& thumbnail)
{
    static const QString marker = QStringLiteral("/th_");
    const qsizetype at = thumbnail.indexOf(marker);
    return at < 0 ? QString() : thumbnail.mid(at + marker.size());
}

// The part of the text after the first occurrence of the marker; null without one.
QString textAfter(const QString& text, const QString& marker)
{
    const qsizetype at = text.indexOf(marker);
    return at < 0 ? QString() : text.mid(at + marker.size());
}
} // namespace

QString ZRImageHostingThumbnails::domain()
{
    return ZRUserDefaults::standardUserDefaults().stringForKey(DomainKey).trimmed();
}

QUrl ZRImageHostingThumbnails::imagePageURLForThumbnailURLString(const QString& thumbnail, const QString& domain)
{
    if (domain.isEmpty())
        return {};
    const QString prefix = prefixBeforeDomain(thumbnail, domain);
    const QString name = thumbnailName(thumbnail);
    if (prefix.isNull() || name.isNull())
        return {};
    const QUrl page(prefix + domain + QStringLiteral("/img.php?image=") + name, QUrl::StrictMode);
    return page.isValid() ? page : QUrl();
}

QString ZRImageHostingThumbnails::imagePathInPage(const QString& page)
{
    const QString image = textAfter(page, QStringLiteral("<img id="));
    if (image.isNull())
        return {};
    // The search is case-sensitive and runs on from the img marker to the first SRC, without
    // stopping at the end of the tag.
    const QString source = textAfter(image, QStringLiteral("SRC=\""));
    if (source.isNull())
        return {};
    const qsizetype end = source.indexOf(QLatin1Char('"'));
    return end < 0 ? QString() : source.left(end).trimmed();
}

QUrl ZRImageHostingThumbnails::fullSizeImageURLForURL(const QUrl& url, const QString& domain)
{
    const QString thumbnail = url.toString(QUrl::FullyEncoded);
    const QUrl page = imagePageURLForThumbnailURLString(thumbnail, domain);
    if (page.isEmpty())
        return url;
    const QString path = imagePathInPage(stringViaSynchronousConnection(page));
    if (path.isEmpty())
        return url;
    const QUrl image(prefixBeforeDomain(thumbnail, domain) + domain + QLatin1Char('/') + path, QUrl::StrictMode);
    // A link without a scheme would still parse as a valid relative URL, hence the second test.
    return image.isValid() && !image.scheme().isEmpty() ? image : url;
}
